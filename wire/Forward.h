// Forward declarations of the wire library, to keep include chains short.
#pragma once

namespace kov::wire {

class CallResult;
class ChangeLog;
class DataPacket;
class DateParam;
class FrameSplitter;
class MessageCodec;
class OleDate;
struct PacketField;
class RpcError;
class RpcRequest;
class RpcResponse;

}  // namespace kov::wire

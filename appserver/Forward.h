// Forward declarations of the application server library, to keep include chains short.
#pragma once

namespace kov::appserver {

class AccessFailures;
class AccessToken;
class ChangeLogReader;
class ClientConnection;
class ConnectionListener;
class Database;
class DatabaseUri;
class DescriptorLimit;
class Dispatcher;
class FeriOperStore;
class InputRules;
class IoThread;
class MemoryRelease;
class ModuleRegistry;
class PacketWriter;
class ParamReader;
class RdmCalendOper;
class RemoteDataModule;
class Schema;
class Server;
class SignalWatcher;
class SocketFactory;
class SocketInput;
struct ConnectionLimits;
struct DayChange;
struct DayRow;
struct EncodedResult;
struct ServerContext;
struct ServerOptions;
struct StoreFailure;

}  // namespace kov::appserver

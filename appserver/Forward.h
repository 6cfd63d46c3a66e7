// Forward declarations of the application server library, to keep include chains short.
#pragma once

namespace kov::appserver {

class AccessToken;
class ChangeLogReader;
class ClientConnection;
class ConnectionListener;
class Database;
class DatabaseUri;
class Dispatcher;
class FeriOperStore;
class InputRules;
class ModuleRegistry;
class PacketWriter;
class ParamReader;
class RdmCalendOper;
class RemoteDataModule;
class Schema;
class Server;
class SignalWatcher;
struct DayChange;
struct DayRow;
struct EncodedResult;
struct ServerContext;
struct ServerOptions;
struct StoreFailure;

}  // namespace kov::appserver

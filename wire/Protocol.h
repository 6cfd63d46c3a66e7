// Names fixed by the protocol: the session methods, the calendar module and its methods.
#pragma once

namespace kov::wire::protocol {

// Session methods, understood on every connection whatever module is open.
inline constexpr char kOpen[] = "Open";
inline constexpr char kAuthenticate[] = "Authenticate";

// The remote data module of the operator calendar and its methods.
inline constexpr char kCalendOperModule[] = "KOV13000.rdmCalendOper";
inline constexpr char kGetFeriOper[] = "GetFeriOper";
inline constexpr char kGetPesqOper[] = "GetPesqOper";
inline constexpr char kGetDtFeriOper[] = "GetDtFeriOper";
inline constexpr char kSetDtFeriOper[] = "SetDtFeriOper";
inline constexpr char kSetFeriOper[] = "SetFeriOper";
// The history of the days, and its purge by the administrator.
inline constexpr char kGetHistFeriOper[] = "GetHistFeriOper";
inline constexpr char kPurgeHistFeriOper[] = "PurgeHistFeriOper";
// Calendar subscriptions (feed tokens) of an operator.
inline constexpr char kCreateFeedToken[] = "CreateFeedToken";
inline constexpr char kRevokeFeedToken[] = "RevokeFeedToken";
inline constexpr char kGetFeedTokens[] = "GetFeedTokens";

// Columns of FERIOPER as they travel in packets and change logs.
inline constexpr char kCdOperador[] = "CDOPERADOR";
inline constexpr char kDtFeriOper[] = "DTFERIOPER";
inline constexpr char kDsFeriOper[] = "DSFERIOPER";
inline constexpr int kCdOperadorSize = 12;
inline constexpr int kDsFeriOperSize = 40;

// Features a server lists in Open's result ("features"); a client uses each only where listed.
inline constexpr char kIdempotencyFeature[] = "idempotency";

inline constexpr long long kDefaultMaxMessageBytes = 1024 * 1024;

}  // namespace kov::wire::protocol

// The wire decoder on a 3,000-row GetFeriOper answer and a 366-change SetFeriOper request: the
// decode alone, and the decode with the typed reading that follows it on each side.
#include <benchmark/benchmark.h>

#include <QJsonArray>
#include <QJsonObject>

#include "wire/CallResult.h"
#include "wire/ChangeLog.h"
#include "wire/FeriOperFields.h"
#include "wire/MessageCodec.h"
#include "wire/Protocol.h"
#include "wire/RpcRequest.h"
#include "wire/RpcResponse.h"
#include "wire/StrictJsonCheck.h"

namespace {

using namespace kov::wire;

// One description in three is accented, as Portuguese holiday names are.
QJsonArray dayRow(const char* code, int index) {
    // Index 0 gives the accented text and index 1 gives "Dia 1 de folga", so 1,000 of the 3,000
    // rows and 122 of the 366 changes hold characters that take more than one byte in UTF-8.
    const QString description = index % 3 == 0 ? QStringLiteral("Confraternização Universal")
                                               : QStringLiteral("Dia %1 de folga").arg(index);
    // The date column gets a plain number that grows by one with the index, so no two rows of a
    // message share a day.
    return QJsonArray{QLatin1String(code), 40000 + index, description};
}

QByteArray packetAnswer(int rows) {
    DataPacket packet(FeriOperFields::all());
    for (int i = 0; i < rows; ++i) packet.appendRow(dayRow("000000000001", i));
    const QJsonValue result = CallResult::success(packet).toJson();
    return MessageCodec::encode(RpcResponse::success(7, result).toJson()).chopped(1);
}

QByteArray changeLogRequest(int changes) {
    ChangeLog log(FeriOperFields::all());
    for (int i = 0; i < changes; ++i)
        log.append({ChangeLog::Kind::Insert, {}, dayRow("000000000007", i)});
    const RpcRequest request = RpcRequest::call(9, protocol::kSetFeriOper, {log.toJson()});
    return MessageCodec::encode(request.toJson()).chopped(1);
}

// The frame is made by the caller before the loop starts, so building it is not timed. The
// reference may bind to a temporary, which lives until this call returns.
void decodeOnly(benchmark::State& state, const QByteArray& frame) {
    for (auto _ : state) {
        std::optional<QJsonValue> value = MessageCodec::decode(frame, nullptr);
        if (!value) state.SkipWithError("decode failed");
        // Keeps the compiler from dropping a decode whose value nothing else uses.
        benchmark::DoNotOptimize(value);
    }
    // Bytes over all iterations, from which the library works out a throughput that can be
    // compared between frames of different size.
    state.SetBytesProcessed(state.iterations() * frame.size());
}

void BM_DecodePacket3000(benchmark::State& state) {
    decodeOnly(state, packetAnswer(3000));
}

void BM_DecodeChangeLog366(benchmark::State& state) {
    decodeOnly(state, changeLogRequest(366));
}

// The strictness the decoder adds over Qt's parser, alone.
void BM_StrictCheckPacket3000(benchmark::State& state) {
    const QByteArray frame = packetAnswer(3000);
    for (auto _ : state) {
        std::optional<qsizetype> violation = StrictJsonCheck::firstViolation(frame);
        // The test is the other way round from the decoding benchmarks: a value here is a
        // violation found, and an empty optional is the good outcome.
        if (violation) state.SkipWithError("check failed");
        benchmark::DoNotOptimize(violation);
    }
    state.SetBytesProcessed(state.iterations() * frame.size());
}

// The client's path: the answer line to the packet's rows.
void BM_ReadPacket3000(benchmark::State& state) {
    const QByteArray frame = packetAnswer(3000);
    for (auto _ : state) {
        const std::optional<RpcResponse> response =
            RpcResponse::fromJson(MessageCodec::decode(frame, nullptr).value_or(QJsonValue()));
        // An answer that is no response leaves the result empty, so one test after both steps
        // covers a failure in either; the packet is tested too, as a result may come without one.
        std::optional<CallResult> result =
            response ? CallResult::fromJson(response->result(), nullptr) : std::nullopt;
        if (!result || !result->packet()) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(state.iterations() * frame.size());
}

// The server's path up to the wire library's end: the request line to the well-formed log.
void BM_ReadChangeLog366(benchmark::State& state) {
    const QByteArray frame = changeLogRequest(366);
    for (auto _ : state) {
        const RpcRequest request =
            RpcRequest::fromJson(MessageCodec::decode(frame, nullptr).value_or(QJsonValue()));
        // Parameter 0 is the log that changeLogRequest() put there as the only one.
        std::optional<ChangeLog> log = ChangeLog::fromJson(request.params().at(0), nullptr);
        if (!log) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(log);
    }
    state.SetBytesProcessed(state.iterations() * frame.size());
}

}  // namespace

// The unit only sets how times are shown. Decode and read benchmarks use the same frames, so the
// difference between their times is the cost of the typed reading.
BENCHMARK(BM_DecodePacket3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeChangeLog366)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StrictCheckPacket3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadPacket3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadChangeLog366)->Unit(benchmark::kMicrosecond);

// Supplies main() with the library's own reporter, so this is a program by itself and its times do
// not reach a RatioTable.
BENCHMARK_MAIN();

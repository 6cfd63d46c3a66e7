// The exposition format: "# HELP", "# TYPE", then one line per sample, label values escaped
// (backslash, double quote, line feed); a histogram's buckets are cumulative and end with +Inf.
#include "metrics/Metrics.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace kov::appserver::metrics {

namespace {

// Histogram sums are kept as whole nanoseconds, so that an integer atomic can add them up without
// rounding errors piling up; snapshot() divides by this to get seconds again.
constexpr double kNanoseconds = 1e9;

// Working byte by byte is sound in UTF-8, where the bytes of a multi-byte character are all 0x80
// or above and never equal one of these three. The text a"b comes out as a\"b.
QByteArray escaped(const QString& value) {
    QByteArray out;
    const QByteArray utf8 = value.toUtf8();
    out.reserve(utf8.size());
    for (const char c : utf8) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '"') {
            out += "\\\"";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

const char* typeName(Type type) {
    switch (type) {
        case Type::Counter:
            return "counter";
        case Type::Gauge:
            return "gauge";
        case Type::Histogram:
            return "histogram";
    }
    // Reached only by a value outside the three enumerators. The switch has no default, so that
    // compilers can warn when a new type is not handled.
    return "untyped";
}

// The help text is written as it stands, without escaping, so it must hold no line feed or
// backslash.
void writeHeader(QByteArray& out, const QByteArray& name, const QByteArray& help, Type type) {
    out += "# HELP " + name + ' ' + help + '\n';
    out += "# TYPE " + name + ' ' + typeName(type) + '\n';
}

}  // namespace

QByteArray number(double value) {
    if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
    // Whole numbers print without fraction or exponent, 5.0 as "5", and the 1e15 limit keeps the
    // cast within qint64. The rest get 17 significant digits, enough to read the same double back:
    // 0.5 stays "0.5", while 0.1 prints as "0.10000000000000001", in an "le" label too.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QByteArray::number(qint64(value));
    return QByteArray::number(value, 'g', 17);
}

// One counter more than there are bounds: the last takes what lies above the highest bound. The
// bounds must be in ascending order, since observe() searches them by halves.
Histogram::Histogram(const std::vector<double>& upperBounds)
    : m_bounds(upperBounds), m_counts(new std::atomic<quint64>[upperBounds.size() + 1]) {
    for (std::size_t i = 0; i <= m_bounds.size(); ++i) m_counts[i].store(0);
}

void Histogram::observe(double seconds) {
    // Finds the first bound not below the value, so a value equal to a bound counts under it, as
    // "le" requires. With bounds 0.1 and 0.5, 0.1 goes to bucket 0, 0.3 to bucket 1 and 2.0 to
    // bucket 2, the one past the end.
    const auto bucket = std::lower_bound(m_bounds.begin(), m_bounds.end(), seconds);
    m_counts[std::size_t(bucket - m_bounds.begin())].fetch_add(1, std::memory_order_relaxed);
    // A negative time adds 0 to the unsigned sum, which must never go down, though it is still
    // counted in a bucket. 0.0015 seconds adds 1500000.
    m_sumNanoseconds.fetch_add(quint64(std::llround(std::max(seconds, 0.0) * kNanoseconds)),
                               std::memory_order_relaxed);
}

// Read bucket by bucket, so a snapshot taken while others observe may be a few observations
// apart between its buckets, never decreasing from one scrape to the next.
Histogram::Snapshot Histogram::snapshot() const {
    Snapshot snapshot{{}, 0, 0};
    quint64 running = 0;
    for (std::size_t i = 0; i <= m_bounds.size(); ++i) {
        // Buckets are stored apart and summed only here: counts of 3, 1 and 2 become 3, 4 and 6.
        running += m_counts[i].load(std::memory_order_relaxed);
        snapshot.cumulative.push_back(running);
    }
    // Taken from the buckets and not from a counter of its own, so "_count" always equals the +Inf
    // bucket. The sum is read afterwards and may include an observation the buckets missed.
    snapshot.count = running;
    snapshot.sum = double(m_sumNanoseconds.load(std::memory_order_relaxed)) / kNanoseconds;
    return snapshot;
}

// Pairs names with values up to the shorter list. `extra` is a finished pair, already quoted, and
// goes last. Without pairs the result is empty, so the sample line carries no braces.
QByteArray FamilyBase::labels(const QStringList& values, const QByteArray& extra) const {
    QByteArrayList pairs;
    for (qsizetype i = 0; i < m_labelNames.size() && i < values.size(); ++i)
        pairs << m_labelNames.at(i).toUtf8() + "=\"" + escaped(values.at(i)) + '"';
    if (!extra.isEmpty()) pairs << extra;
    if (pairs.isEmpty()) return {};
    return '{' + pairs.join(',') + '}';
}

template <>
Type Family<Counter>::type() const {
    return Type::Counter;
}
template <>
Type Family<Gauge>::type() const {
    return Type::Gauge;
}
template <>
Type Family<Histogram>::type() const {
    return Type::Histogram;
}

// Counters and gauges: one line per child.
template <typename Child>
void writeScalars(QByteArray& out, const QByteArray& name, const QByteArray& help, Type type,
                  const std::map<QStringList, std::unique_ptr<Child>>& children,
                  const std::function<QByteArray(const QStringList&)>& labelsOf) {
    // Written even when the family has no children yet, so its name and type show from the first
    // scrape.
    writeHeader(out, name, help, type);
    for (const auto& [values, child] : children)
        out += name + labelsOf(values) + ' ' + QByteArray::number(child->value()) + '\n';
}

template <>
void Family<Counter>::write(QByteArray& out) const {
    // Shared, so that scrapes can run side by side while the map is kept from changing under the
    // loop.
    std::shared_lock lock(m_mutex);
    writeScalars(out, m_name, m_help, type(), m_children,
                 [this](const QStringList& values) { return labels(values); });
}

template <>
void Family<Gauge>::write(QByteArray& out) const {
    std::shared_lock lock(m_mutex);
    writeScalars(out, m_name, m_help, type(), m_children,
                 [this](const QStringList& values) { return labels(values); });
}

template <>
void Family<Histogram>::write(QByteArray& out) const {
    writeHeader(out, m_name, m_help, type());
    // The cast holds only while each Family<Histogram> is in fact a HistogramFamily, as
    // Registry::histogram makes them.
    const std::vector<double>& bounds = static_cast<const HistogramFamily*>(this)->bounds();
    std::shared_lock lock(m_mutex);
    for (const auto& [values, child] : m_children) {
        // One snapshot serves all of the child's lines; taking another for "_count" could make it
        // disagree with the buckets.
        const Histogram::Snapshot snapshot = child->snapshot();
        for (std::size_t i = 0; i < snapshot.cumulative.size(); ++i) {
            // There is one cumulative entry more than bounds, and that last one gets infinity,
            // which number() prints as "+Inf". Two bounds thus give three bucket lines.
            const double bound = i < bounds.size() ? bounds[i] : INFINITY;
            out += m_name + "_bucket" + labels(values, "le=\"" + number(bound) + '"') + ' ' +
                   QByteArray::number(snapshot.cumulative[i]) + '\n';
        }
        out += m_name + "_sum" + labels(values) + ' ' + number(snapshot.sum) + '\n';
        out += m_name + "_count" + labels(values) + ' ' + QByteArray::number(snapshot.count) + '\n';
    }
}

// The registry owns the family, and the reference stays good as long as the registry lives:
// growing the list moves the pointers, not the families. Each name should be registered once, as a
// second family would repeat its header.
CounterFamily& Registry::counter(QByteArray name, QByteArray help, QStringList labelNames) {
    auto* family = new CounterFamily(std::move(name), std::move(help), std::move(labelNames));
    m_families.emplace_back(family);
    return *family;
}

GaugeFamily& Registry::gauge(QByteArray name, QByteArray help, QStringList labelNames) {
    auto* family = new GaugeFamily(std::move(name), std::move(help), std::move(labelNames));
    m_families.emplace_back(family);
    return *family;
}

// Takes the upper bounds in ascending order and without +Inf, which the histogram adds itself.
HistogramFamily& Registry::histogram(QByteArray name, QByteArray help, QStringList labelNames,
                                     std::vector<double> upperBounds) {
    auto* family = new HistogramFamily(std::move(name), std::move(help), std::move(labelNames),
                                       std::move(upperBounds));
    m_families.emplace_back(family);
    return *family;
}

QByteArray Registry::exposition() const {
    QByteArray out;
    // Families appear in the order they were registered. The list is walked without a lock, so
    // registration must be over before another thread asks for the text.
    for (const std::unique_ptr<FamilyBase>& family : m_families) family->write(out);
    return out;
}

}  // namespace kov::appserver::metrics

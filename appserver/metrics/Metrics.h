// Counters, gauges and histograms that any thread updates without a lock, grouped in families
// with labels, and a registry that writes every family in the Prometheus text exposition format
// (version 0.0.4). Children of a family live as long as the family: a reference to one may be
// kept and updated from any thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <type_traits>
#include <vector>

namespace kov::appserver::metrics {

class Counter {
public:
    void add(quint64 amount = 1) { m_value.fetch_add(amount, std::memory_order_relaxed); }
    quint64 value() const { return m_value.load(std::memory_order_relaxed); }

private:
    std::atomic<quint64> m_value{0};
};

class Gauge {
public:
    void add(qint64 amount) { m_value.fetch_add(amount, std::memory_order_relaxed); }
    void set(qint64 value) { m_value.store(value, std::memory_order_relaxed); }
    qint64 value() const { return m_value.load(std::memory_order_relaxed); }

private:
    std::atomic<qint64> m_value{0};
};

// Observations in seconds; the sum is kept in whole nanoseconds so that it adds atomically.
class Histogram {
public:
    explicit Histogram(const std::vector<double>& upperBounds);
    void observe(double seconds);

    struct Snapshot {
        std::vector<quint64> cumulative;  // one per upper bound, then +Inf
        double sum;
        quint64 count;
    };
    Snapshot snapshot() const;

private:
    const std::vector<double>& m_bounds;
    std::unique_ptr<std::atomic<quint64>[]> m_counts;  // per bucket, not cumulative; last: +Inf
    std::atomic<quint64> m_sumNanoseconds{0};
};

enum class Type { Counter, Gauge, Histogram };

// One metric name with its help line and label names; a child per set of label values.
class FamilyBase {
public:
    FamilyBase(QByteArray name, QByteArray help, QStringList labelNames)
        : m_name(std::move(name)), m_help(std::move(help)), m_labelNames(std::move(labelNames)) {}
    virtual ~FamilyBase() = default;
    virtual Type type() const = 0;
    // Appends the family's lines.
    virtual void write(QByteArray& out) const = 0;

protected:
    QByteArray labels(const QStringList& values, const QByteArray& extra = {}) const;

    QByteArray m_name;
    QByteArray m_help;
    QStringList m_labelNames;
};

template <typename Child>
class Family : public FamilyBase {
public:
    using FamilyBase::FamilyBase;

    // The child with these label values (as many as the family has label names), made on first
    // use.
    Child& with(const QStringList& values) {
        {
            std::shared_lock lock(m_mutex);
            const auto found = m_children.find(values);
            if (found != m_children.end()) return *found->second;
        }
        std::unique_lock lock(m_mutex);
        std::unique_ptr<Child>& child = m_children[values];
        if (!child) child = make();
        return *child;
    }
    Child& get() { return with({}); }

    Type type() const override;
    void write(QByteArray& out) const override;

protected:
    virtual std::unique_ptr<Child> make() const {
        if constexpr (std::is_default_constructible_v<Child>) return std::make_unique<Child>();
        return nullptr;
    }

private:
    mutable std::shared_mutex m_mutex;
    std::map<QStringList, std::unique_ptr<Child>> m_children;
};

class HistogramFamily : public Family<Histogram> {
public:
    HistogramFamily(QByteArray name, QByteArray help, QStringList labelNames,
                    std::vector<double> upperBounds)
        : Family(std::move(name), std::move(help), std::move(labelNames)),
          m_bounds(std::move(upperBounds)) {}
    const std::vector<double>& bounds() const { return m_bounds; }

protected:
    std::unique_ptr<Histogram> make() const override {
        return std::make_unique<Histogram>(m_bounds);
    }

private:
    std::vector<double> m_bounds;
};

using CounterFamily = Family<Counter>;
using GaugeFamily = Family<Gauge>;

template <>
Type Family<Counter>::type() const;
template <>
Type Family<Gauge>::type() const;
template <>
Type Family<Histogram>::type() const;
template <>
void Family<Counter>::write(QByteArray& out) const;
template <>
void Family<Gauge>::write(QByteArray& out) const;
template <>
void Family<Histogram>::write(QByteArray& out) const;

class Registry {
public:
    CounterFamily& counter(QByteArray name, QByteArray help, QStringList labelNames = {});
    GaugeFamily& gauge(QByteArray name, QByteArray help, QStringList labelNames = {});
    HistogramFamily& histogram(QByteArray name, QByteArray help, QStringList labelNames,
                               std::vector<double> upperBounds);

    // Every family, in the order they were added. Families are added before any thread reads.
    QByteArray exposition() const;

private:
    std::vector<std::unique_ptr<FamilyBase>> m_families;
};

// The value as the exposition format writes numbers: integers without a fraction, "+Inf".
QByteArray number(double value);

}  // namespace kov::appserver::metrics

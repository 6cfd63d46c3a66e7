/*
 * Gathers timings under benchmark names and prints each figure's time against a limit, the
 * weighted sum of other benchmarks' times. Names are looked up only when printing, so figures and
 * samples may be added in either order. A missing or failed benchmark travels up as -1 and becomes
 * a dash in the table.
 */
#include "RatioTable.h"

#include <algorithm>
#include <cstdio>

namespace kov::bench {

namespace {

std::string microseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
    return text;
}

std::string row(const std::string& label, const std::string& time, const std::string& limit,
                const std::string& ratio, const std::string& target, const std::string& met) {
    char text[512];
    std::snprintf(text, sizeof text, "%-52s %14s %14s %21s %7s  %s\n", label.c_str(), time.c_str(),
                  limit.c_str(), ratio.c_str(), target.c_str(), met.c_str());
    return text;
}

}  // namespace

void RatioTable::addFigure(std::string label, std::string benchmark, std::vector<Term> limit,
                           double target) {
    m_figures.push_back({std::move(label), std::move(benchmark), std::move(limit), target});
}

void RatioTable::record(const std::string& benchmark, double seconds) {
    m_samples[benchmark].push_back(seconds);
}

// One failure outweighs any samples recorded under the name, as seconds() then returns -1; a later
// reason replaces the earlier one.
void RatioTable::recordFailure(const std::string& benchmark, const std::string& reason) {
    m_failures[benchmark] = reason;
}

// Linear interpolation between the nearest samples; with an odd count the median is the
// middle sample.
double RatioTable::seconds(const std::string& benchmark, double quantile) const {
    const auto found = m_samples.find(benchmark);
    if (found == m_samples.end() || found->second.empty() || m_failures.count(benchmark)) return -1;
    // Sorts a copy, leaving the recorded samples in their order.
    std::vector<double> samples = found->second;
    std::sort(samples.begin(), samples.end());
    // For samples 10, 20, 30, 40 and quantile 0.25 the position is 0.75, which gives 10 x 0.25 +
    // 20 x 0.75 = 17.5. At quantile 1 there is no sample above, so the last one serves as both
    // neighbours.
    const double position = quantile * double(samples.size() - 1);
    const size_t below = size_t(position);
    const size_t above = std::min(samples.size() - 1, below + 1);
    const double weight = position - double(below);
    return samples[below] * (1 - weight) + samples[above] * weight;
}

double RatioTable::limitSeconds(const Figure& figure, double quantile) const {
    double total = 0;
    for (const Term& term : figure.limit) {
        const double part = seconds(term.benchmark, quantile);
        // One unmeasured term voids the whole limit; a sum without it would be too small and make
        // the ratio look worse.
        if (part < 0) return -1;
        total += term.factor * part;
    }
    return total;
}

void RatioTable::print(std::ostream& out) const {
    out << '\n' << row("figure", "time/op", "limit", "ratio (spread)", "target", "met");
    for (const Figure& figure : m_figures) printFigure(out, figure);
    for (const auto& [benchmark, reason] : m_failures)
        out << benchmark << " failed: " << reason << '\n';
}

void RatioTable::printFigure(std::ostream& out, const Figure& figure) const {
    const double time = seconds(figure.benchmark);
    const double limit = limitSeconds(figure);
    char target[16] = "-";
    if (figure.target > 0) std::snprintf(target, sizeof target, "%.1fx", figure.target);
    // Catches a limit of -1 and also the 0 of a figure without terms, which would otherwise be
    // divided by.
    if (time < 0 || limit <= 0) {
        out << row(figure.label, time < 0 ? "-" : microseconds(time),
                   limit < 0 ? "-" : microseconds(limit), "-", target, "not measured");
        return;
    }
    const double ratio = time / limit;
    // Sets the time's fast quartile against the limit's slow one, and the reverse for high. Times
    // of 10 to 12 over limits of 5 to 6 give 1.67 to 2.40.
    const double low = seconds(figure.benchmark, 0.25) / limitSeconds(figure, 0.75);
    const double high = seconds(figure.benchmark, 0.75) / limitSeconds(figure, 0.25);
    char ratioText[48];
    std::snprintf(ratioText, sizeof ratioText, "%.2fx (%.2f-%.2f)", ratio, low, high);
    // Compares the unrounded ratio, so 2.004 prints as 2.00x yet misses a target of 2.0. A target
    // of zero or less means there is none.
    const char* met = figure.target <= 0 ? "-" : ratio <= figure.target ? "yes" : "NO";
    out << row(figure.label, microseconds(time), microseconds(limit), ratioText, target, met);
}

}  // namespace kov::bench

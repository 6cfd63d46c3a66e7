// The run's verdict: each figure's time per operation beside its limit (a sum of bare limits
// measured in the same run, each times a factor), their ratio, the target ratio and whether it is
// met. Times are the median of a benchmark's repetitions. Beside the ratio, its spread: from the
// figure's first quartile over the limit's third to the figure's third over the limit's first,
// so that a run whose repetitions scattered (a slow-disk phase) shows a wide range.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace kov::bench {

class RatioTable {
public:
    struct Term {
        std::string benchmark;
        double factor;
    };

    // A target of 0 marks a figure without a goal, shown for what it explains.
    void addFigure(std::string label, std::string benchmark, std::vector<Term> limit,
                   double target);
    void record(const std::string& benchmark, double seconds);
    void recordFailure(const std::string& benchmark, const std::string& reason);

    // Prints the table; a figure whose benchmark or limit did not run shows why.
    void print(std::ostream& out) const;
    // Whether a benchmark failed to run. A missed target is no failure: the table reports it.
    bool anyFailure() const { return !m_failures.empty(); }

private:
    struct Figure {
        std::string label;
        std::string benchmark;
        std::vector<Term> limit;
        double target;
    };

    // The given quantile (0.5: the median) of the seconds per operation of the benchmark's
    // repetitions; negative when the benchmark has not run.
    double seconds(const std::string& benchmark, double quantile = 0.5) const;
    double limitSeconds(const Figure& figure, double quantile = 0.5) const;
    void printFigure(std::ostream& out, const Figure& figure) const;

    std::vector<Figure> m_figures;
    std::map<std::string, std::vector<double>> m_samples;
    std::map<std::string, std::string> m_failures;
};

}  // namespace kov::bench

// How closely the exported program, run in simavr, keeps the schedule's moments over 100
// simulated seconds of five figures, how fast the simulation runs, and how much flash the Red
// figure's program takes.

#include "firmwarebuild.h"
#include "firmwarecheck.h"
#include "tests/support/namedfigures.h"

#include "firmware/firmwaresketch.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// Two programs are built from figures before any clock runs: one with a single figure, used just
// for its flash size, and one with five, which is simulated and checked against the figures'
// states. The check's deviations come in processor cycles and are converted to microseconds for
// printing. A failed build or a departure from the schedule ends the run with status 1.
constexpr std::int64_t WindowMs = 100000;
constexpr double CyclesPerUs = double(AvrSimulator::CyclesPerMs) / 1000.0;

FirmwareImage build(const std::vector<NamedFigure> &figures)
{
    FirmwareImage image = buildFirmware(firmwareSketch(figures), SketchLanguage::C);
    if (!image.errors.empty()) {
        std::fprintf(stderr, "%s\n", image.errors.c_str());
        std::exit(1);
    }
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);

    const NamedFigure red = namedFigure(3, { 5, 7, 8, 8, 8, 8, 8, 8 }, 200, "Red");
    // The delays include 1 ms and 0, and some orders hold entries outside 0 to 7 or repeat an LED:
    // "Twice" has 2 three times.
    const std::vector<NamedFigure> mix {
        red,
        namedFigure(2, { 0, 1, 2, 3, 4, 5, 6, 7 }, 25, "Star"),
        namedFigure(4, { 7, 6, 5, 4, 3, 2, 1, 0 }, 1, "Fast"),
        namedFigure(3, { 2, 2, 9, 6, -1, 2, 8, 6 }, 37, "Twice"),
        namedFigure(5, { 1, 3, 5, 8, 8, 8, 8, 8 }, 0, "No wait"),
    };
    // Keeps the order of `mix`, from which the program was built.
    std::vector<FigureState> states;
    for (const NamedFigure &figure : mix)
        states.push_back(figure.figure);

    const FirmwareImage redImage = build({ red });
    const FirmwareImage mixImage = build(mix);

    // Only the check is timed. A wall time of 5,000 ms for the 100,000 simulated ones would mean
    // 20 times real speed.
    const auto start = std::chrono::steady_clock::now();
    const FirmwareTiming timing = checkFirmware(mixImage.flash, states, LedWiring(), WindowMs);
    const auto wall = std::chrono::steady_clock::now() - start;
    if (!timing.failure.empty()) {
        std::fprintf(stderr, "the board left the schedule: %s\n", timing.failure.c_str());
        return 1;
    }

    std::printf("five figures, %lld simulated seconds, their program %zu bytes of flash\n",
                static_cast<long long>(WindowMs / 1000), mixImage.flash.size());
    // The signs are dropped, so early and late read alike.
    std::printf(
            "firmware: edges=%zu max_dev_us=%.3f drift_us=%.3f sim_wall_ms=%.1f flash_bytes=%zu\n",
            timing.edges, double(std::llabs(timing.maxDeviationCycles)) / CyclesPerUs,
            double(std::llabs(timing.driftCycles)) / CyclesPerUs,
            std::chrono::duration<double, std::milli>(wall).count(), redImage.flash.size());
    return 0;
}

// Time from process start to the first painted window, and peak memory, of Pinelume and of a
// bare Qt window of the same size, run alternately. Needs an X display.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern char **environ;

namespace {

constexpr int Runs = 15;

struct Run {
    double ms = 0;
    double rssMiB = 0;
};

bool startOnce(const char *program, Run &run)
{
    int output[2];
    if (pipe(output) != 0)
        return false;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);

    char *const argv[] = { const_cast<char *>(program), nullptr };
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        return false;
    }

    std::string text;
    char buffer[64];
    ssize_t got;
    while (text.find("painted") == std::string::npos
           && (got = read(output[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(got));
    const auto painted = std::chrono::steady_clock::now();
    close(output[0]);

    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    run.ms = std::chrono::duration<double, std::milli>(painted - start).count();
    run.rssMiB = double(usage.ru_maxrss) / 1024.0;
    return text.find("painted") != std::string::npos && WIFEXITED(status)
        && WEXITSTATUS(status) == 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::string folder = argc > 1 ? argv[1] : [&] {
        std::string self = argv[0];
        return self.substr(0, self.find_last_of('/') + 1);
    }();
    const std::string pinelume = folder + "pinelume_firstpaint";
    const std::string bare = folder + "bare_firstpaint";

    std::vector<double> pinelumeMs, bareMs, pinelumeRss, bareRss;
    Run run;
    // One warm-up each, so the first measured run does not pay for a cold file cache.
    if (!startOnce(pinelume.c_str(), run) || !startOnce(bare.c_str(), run)) {
        std::fprintf(stderr, "startup: could not start %s or %s (is there a display?)\n",
                     pinelume.c_str(), bare.c_str());
        return 1;
    }
    for (int i = 0; i < Runs; ++i) {
        if (!startOnce(pinelume.c_str(), run))
            return 1;
        pinelumeMs.push_back(run.ms);
        pinelumeRss.push_back(run.rssMiB);
        if (!startOnce(bare.c_str(), run))
            return 1;
        bareMs.push_back(run.ms);
        bareRss.push_back(run.rssMiB);
    }

    const double pMs = median(pinelumeMs), bMs = median(bareMs);
    const double pRss = median(pinelumeRss), bRss = median(bareRss);
    std::printf("startup: medians over %d runs each, alternating\n", Runs);
    std::printf("startup: pinelume_ms=%.1f bare_ms=%.1f ratio=%.2f pinelume_rss_mib=%.1f "
                "bare_rss_mib=%.1f rss_ratio=%.2f\n",
                pMs, bMs, pMs / bMs, pRss, bRss, pRss / bRss);
    return 0;
}

// Time from process start to the first painted window, and peak memory, of Pinelume and of a
// bare Qt window of the same size, run alternately, on a plain screen and again at a scale of
// 2 (QT_SCALE_FACTOR), where Pinelume draws its picture with four times the pixels. Needs an
// X display.
#include <fcntl.h>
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

constexpr int Runs = 21;

struct Run {
    double ms = 0;
    double rssMiB = 0;
};

// This process's environment with QT_SCALE_FACTOR set to `scale`, or left out at 1.
std::vector<std::string> environmentAt(int scale)
{
    std::vector<std::string> variables;
    for (char **variable = environ; *variable; ++variable) {
        if (std::strncmp(*variable, "QT_SCALE_FACTOR=", 16) != 0)
            variables.emplace_back(*variable);
    }
    if (scale != 1)
        variables.push_back("QT_SCALE_FACTOR=" + std::to_string(scale));
    return variables;
}

bool startOnce(const char *program, const char *argument, int scale, Run &run)
{
    int output[2];
    if (pipe(output) != 0)
        return false;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    char *const argv[] = { const_cast<char *>(program), const_cast<char *>(argument), nullptr };
    std::vector<std::string> variables = environmentAt(scale);
    std::vector<char *> envp;
    for (std::string &variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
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

    // Each program in turn, so that a slow spell of the machine hits all of them alike.
    struct Program {
        const char *name;
        std::string path;
        const char *argument;
        int scale;
        std::vector<double> ms, rss;
    };
    Program programs[] = {
        { "pinelume", pinelume, nullptr, 1, {}, {} },
        { "bare", bare, "--text", 1, {}, {} },
        { "bare without text", bare, nullptr, 1, {}, {} },
        { "pinelume 2x", pinelume, nullptr, 2, {}, {} },
        { "bare 2x", bare, "--text", 2, {}, {} },
    };
    Run run;
    for (int i = -1; i < Runs; ++i) {
        for (Program &program : programs) {
            if (!startOnce(program.path.c_str(), program.argument, program.scale, run)) {
                std::fprintf(stderr, "startup: %s did not paint (is there a display?)\n",
                             program.path.c_str());
                return 1;
            }
            if (i >= 0) { // the first round only warms the file cache
                program.ms.push_back(run.ms);
                program.rss.push_back(run.rssMiB);
            }
        }
    }

    std::printf("startup: medians over %d runs of each, in turn\n", Runs);
    for (const Program &program : programs) {
        std::printf("startup: %-18s %6.1f ms %6.1f MiB\n", program.name, median(program.ms),
                    median(program.rss));
    }
    // Pinelume against the bare window with text, at the same scale.
    const auto compare = [](const char *label, const Program &ours, const Program &bare) {
        const double pMs = median(ours.ms), bMs = median(bare.ms);
        const double pRss = median(ours.rss), bRss = median(bare.rss);
        std::printf("%s: pinelume_ms=%.1f bare_ms=%.1f ratio=%.2f pinelume_rss_mib=%.1f "
                    "bare_rss_mib=%.1f rss_ratio=%.2f\n",
                    label, pMs, bMs, pMs / bMs, pRss, bRss, pRss / bRss);
    };
    compare("startup", programs[0], programs[1]);
    compare("startup-2x", programs[3], programs[4]);
    return 0;
}

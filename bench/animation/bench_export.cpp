// Time and size of exporting the longest figure the spinners allow (100 frames of all eight
// LEDs: 1,600 animation frames) as WebP and as GIF. For a tenth of it (160 frames), also how long
// ImageMagick takes to build the GIF from PNG frames with "-layers optimize", the way a user
// would make one by hand, and how large that GIF is.

#include "animation/animationexport.h"
#include "animation/animationframes.h"
#include "controls/mappedbitmap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Every export is handed as a callable to one timing routine, which gives back a median time and a
// file size. Three exports run in this process; the fourth starts an external program on PNG
// frames that are written before its clock starts. A negative Measure means that no result exists,
// and main tells a failed run from a missing tool by whether the tool was found. All output goes
// into a temporary folder that is removed when main returns.
constexpr int Runs = 5;
constexpr int MagickRuns = 3;

struct Measure {
    double ms = 0;
    double kib = 0;
};

// Takes a copy, so sorting leaves the caller's list alone. The list must not be empty. Five values
// give index 2, the middle one; an even count would give the upper of the middle two.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double kibOf(const QString &path)
{
    return double(QFileInfo(path).size()) / 1024.0;
}

// The median time of `runs` runs of `make`, which writes `path`.
Measure measure(int runs, const QString &path, const std::function<bool()> &make)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        // Deleting before the clock starts makes each run create its file anew and keeps the
        // deletion out of the time.
        QFile::remove(path);
        const auto start = std::chrono::steady_clock::now();
        // One failed run ends the measurement; -1 can't be mistaken for a real time or size.
        if (!make())
            return { -1, -1 };
        const auto took = std::chrono::steady_clock::now() - start;
        times.push_back(std::chrono::duration<double, std::milli>(took).count());
    }
    // The size is that of the last run's file, the only one still there.
    return { median(times), kibOf(path) };
}

Measure exportTimed(const FigureState &figure, const QImage &picture, const QString &path)
{
    return measure(Runs, path, [&] {
        // measure() knows only true and false, so an exception is printed and turned into false
        // here.
        try {
            exportAnimation(figure, picture, path.toStdString());
            return true;
        } catch (const std::exception &error) {
            std::fprintf(stderr, "export failed: %s\n", error.what());
            return false;
        }
    });
}

// Every frame whole, as a PNG file named so that the shell's order is the animation's.
bool writePngFrames(const FigureState &figure, const QImage &picture, const QDir &dir)
{
    const AnimationFrames frames(figure, picture);
    // One canvas is carried through the loop and drawNext() updates it in place, so the frames
    // must be taken in order, starting from the first.
    QImage canvas = frames.firstFrame();
    for (std::int64_t frame = 0; frame < frames.count(); ++frame) {
        if (frame > 0)
            frames.drawNext(frame, canvas);
        // Frame 7 becomes frame0007.png. Without the zeros, frame10 would sort before frame2.
        const QString name = QStringLiteral("frame%1.png").arg(frame, 4, 10, QLatin1Char('0'));
        if (!canvas.save(dir.filePath(name)))
            return false;
    }
    return true;
}

Measure magickTimed(const QString &convert, const FigureState &figure, const QImage &picture,
                    const QDir &dir)
{
    const QDir frames(dir.filePath(QStringLiteral("frames")));
    // mkdir() also fails when the folder exists, so each `dir` serves for one call.
    if (!dir.mkdir(QStringLiteral("frames")) || !writePngFrames(figure, picture, frames))
        return { -1, -1 };
    // convert counts its delay in hundredths of a second: 100 ms becomes 10. Both settings stand
    // before the images because they apply to those read after them.
    QStringList arguments { QStringLiteral("-delay"), QString::number(figure.DelayMs / 10),
                            QStringLiteral("-loop"), QStringLiteral("0") };
    const QStringList pngFiles
            = frames.entryList({ QStringLiteral("*.png") }, QDir::Files, QDir::Name);
    for (const QString &name : pngFiles)
        arguments << frames.filePath(name);
    const QString output = dir.filePath(QStringLiteral("magick160.gif"));
    // This works on the images already read, so it has to follow them, with the output file last.
    arguments << QStringLiteral("-layers") << QStringLiteral("optimize") << output;
    return measure(MagickRuns, output, [&] {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(convert, arguments);
        // -1 waits without a time limit. A program that can't be started, crashes or returns a
        // nonzero code counts as a failed run.
        return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit
               && process.exitCode() == 0;
    });
}

// Each LED is lit and darkened once per figure frame, so 100 frames make 100 x 8 x 2 = 1,600
// animation frames and 10 make 160.
FigureState everyLed(int frames)
{
    FigureState figure;
    figure.BlinkOrder = { 0, 1, 2, 3, 4, 5, 6, 7 };
    figure.FrameCount = frames;
    figure.DelayMs = 100;
    return figure;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QImage picture = mappedBitmap(QStringLiteral(":/tree.bmp"));
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "bench_export: no temporary folder\n");
        return 1;
    }

    const FigureState longest = everyLed(100);
    const Measure webp
            = exportTimed(longest, picture, dir.filePath(QStringLiteral("longest.webp")));
    const Measure gif = exportTimed(longest, picture, dir.filePath(QStringLiteral("longest.gif")));

    const FigureState tenth = everyLed(10);
    const Measure ours160
            = exportTimed(tenth, picture, dir.filePath(QStringLiteral("ours160.gif")));
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    Measure magick160 { -1, -1 };
    if (convert.isEmpty())
        std::fprintf(stderr, "bench_export: ImageMagick's convert is not installed; "
                             "install the imagemagick package to compare with it\n");
    else
        magick160 = magickTimed(convert, tenth, picture, QDir(dir.path()));
    // A missing convert is no failure, though its Measure is negative too; it counts only if
    // convert was found and its run failed.
    if (webp.ms < 0 || gif.ms < 0 || ours160.ms < 0 || (!convert.isEmpty() && magick160.ms < 0))
        return 1;

    // Without ImageMagick its two figures read "skipped".
    const auto figure = [](double value) {
        // Returns a string by value; the temporaries live until printf() is done with their
        // c_str().
        return value < 0 ? std::string("skipped") : QString::number(value, 'f', 1).toStdString();
    };
    std::printf("export: frames=1600 webp_ms=%.1f webp_kib=%.1f gif_ms=%.1f gif_kib=%.1f "
                "magick160_ms=%s magick160_kib=%s ours160_gif_ms=%.1f ours160_gif_kib=%.1f\n",
                webp.ms, webp.kib, gif.ms, gif.kib, figure(magick160.ms).c_str(),
                figure(magick160.kib).c_str(), ours160.ms, ours160.kib);
    if (magick160.ms > 0)
        std::printf("ours160 against ImageMagick: %.0fx faster, %.2fx the size\n",
                    magick160.ms / ours160.ms, ours160.kib / magick160.kib);
    return 0;
}

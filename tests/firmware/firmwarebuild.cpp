/*
 * Turns the text of a sketch into a flash image by running outside tools: a compiler or the
 * Arduino builder makes an ELF file in a temporary folder, and avr-objcopy takes the flash bytes
 * out of it. Each step hands back its failure as text, which ends the build and reaches the caller
 * in the image's errors. The folder is deleted when the build function returns, so the bytes are
 * read into memory before that.
 */
#include "firmwarebuild.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int ToolTimeoutMs = 120000;

// Runs a tool to its end; returns its output when it fails, an empty string when it succeeds.
std::string runTool(const QString &program, const QStringList &arguments)
{
    // Both channels are merged because compilers write their diagnostics to standard error, and
    // readAll() should return them with the rest.
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    // Also false when the program could not be started, which errorString() then tells. After the
    // kill, the second wait lets the process end before its QProcess is destroyed.
    if (!tool.waitForFinished(ToolTimeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        return (program + " did not finish: " + tool.errorString()).toStdString();
    }
    const QByteArray output = tool.readAll();
    // The exit status is tested first, since the exit code means nothing after a crash.
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return (program + " " + arguments.join(' ') + " failed:\n").toStdString()
               + output.toStdString();
    return {};
}

bool writeText(const QString &path, const std::string &text)
{
    QFile file(path);
    // A short write counts as a failure too, so that no tool compiles half a sketch.
    return file.open(QIODevice::WriteOnly)
           && file.write(text.data(), qint64(text.size())) == qint64(text.size());
}

// The bytes avrdude would write: the code followed by the start values of the variables.
FirmwareImage flashImageOf(const QString &elfPath, const QString &scratchDir)
{
    const QString binPath = scratchDir + "/firmware.bin";
    FirmwareImage image;
    // Only .text and .data take up flash: objcopy places them by load address, where the start
    // values follow the code. Other sections of the ELF file stay out of the image.
    image.errors = runTool(AVR_OBJCOPY_EXECUTABLE,
                           { "-O", "binary", "-j", ".text", "-j", ".data", elfPath, binPath });
    if (!image.errors.empty())
        return image;
    QFile bin(binPath);
    if (!bin.open(QIODevice::ReadOnly)) {
        image.errors = "cannot read " + binPath.toStdString();
        return image;
    }
    const QByteArray bytes = bin.readAll();
    image.flash.assign(bytes.begin(), bytes.end());
    return image;
}

FirmwareImage failure(std::string errors)
{
    FirmwareImage image;
    image.errors = std::move(errors);
    return image;
}

} // namespace

FirmwareImage buildFirmware(const std::string &sketch, SketchLanguage language,
                            const std::vector<std::string> &defines)
{
    QTemporaryDir scratch;
    const QString sketchPath = scratch.filePath("figures.ino");
    if (!scratch.isValid() || !writeText(sketchPath, sketch))
        return failure("cannot write the sketch into a scratch folder");

    // The compilers don't know the .ino suffix, so -x names the language; it must come before the
    // sketch's path to apply to it.
    const bool isC = language == SketchLanguage::C;
    QStringList arguments { "-x",  isC ? "c" : "c++", "-mmcu=atmega328p", "-DF_CPU=16000000UL",
                            "-Os", "-Wall",           "-Wextra",          "-Werror" };
    for (const std::string &define : defines)
        arguments << QString::fromStdString("-D" + define);
    const QString elfPath = scratch.filePath("firmware.elf");
    arguments << "-o" << elfPath << sketchPath;

    const std::string errors = runTool(isC ? AVR_GCC_EXECUTABLE : AVR_GXX_EXECUTABLE, arguments);
    if (!errors.empty())
        return failure(errors);
    return flashImageOf(elfPath, scratch.path());
}

FirmwareImage buildWithArduino(const std::string &sketch, const std::string &name)
{
    QTemporaryDir scratch;
    const QString sketchName = QString::fromStdString(name);
    // The Arduino build wants NAME.ino in a folder called NAME.
    const QString sketchDir = scratch.filePath(sketchName);
    const QString sketchPath = sketchDir + "/" + sketchName + ".ino";
    const QString buildDir = scratch.filePath("build");
    // The folders come before the sketch, because opening a QFile for writing creates the file but
    // not its folder.
    if (!scratch.isValid() || !QDir().mkpath(sketchDir) || !QDir().mkpath(buildDir)
        || !writeText(sketchPath, sketch))
        return failure("cannot write the sketch into a scratch folder");

    // Debian's avr-gcc 5.4 lacks the DECIMAL_DIG its Arduino core expects; the builder's own
    // platform file (beside its tools) tells it where ctags is.
    const std::string errors = runTool(
            ARDUINO_BUILDER_EXECUTABLE,
            { "-compile", "-hardware", ARDUINO_HARDWARE_DIR, "-hardware", ARDUINO_BUILDER_DIR,
              "-tools", ARDUINO_BUILDER_DIR, "-fqbn", "arduino:avr:uno", "-build-path", buildDir,
              "-prefs=compiler.cpp.extra_flags=-DDECIMAL_DIG=__DECIMAL_DIG__", sketchPath });
    if (!errors.empty())
        return failure(errors);
    // The builder names the ELF file after the whole sketch file: Red.ino gives Red.ino.elf.
    return flashImageOf(buildDir + "/" + sketchName + ".ino.elf", scratch.path());
}

#pragma once
// A disc folder for the fuzz targets that read a whole disc: a temporary folder holding, in
// the folder they name, a valid bitmap "ok.bmp" and a folder "dir"; the target writes the
// files the input becomes.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <string>

struct FuzzDisc
{
    QTemporaryDir dir;
    std::string basepath;

    explicit FuzzDisc(const QString &folder = QString())
    {
        const QString prefix = folder.isEmpty() ? QString() : folder + "/";
        QDir(dir.path()).mkpath(prefix + "dir");
        QImage ok(5, 3, QImage::Format_RGB32);
        ok.fill(Qt::cyan);
        ok.save(dir.filePath(prefix + "ok.bmp"), "BMP");
        basepath = dir.path().toStdString() + "/";
    }

    void write(const char *name, const std::uint8_t *data, std::size_t size)
    {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
};

// A broken promise of the code under test: stops the fuzzer with the input that broke it.
inline void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

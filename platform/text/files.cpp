#include "platform/text/files.h"

#include "platform/text/files_p.h"

#include <QFile>

#include <algorithm>

namespace {

// Reads into data (QByteArray or std::string), sized as the file says and grown when it holds
// more (files under /proc report 0), up to one byte past the limit to tell that it is longer.
template <typename Bytes>
bool readRegular(const std::string &path, Bytes &out, qint64 limit)
{
    DiscFile file;
    if (!file.open(path, limit))
        return false;
    const qint64 most = limit + 1;
    Bytes data;
    data.resize(qsizetype(std::min<qint64>(file.size() > 0 ? file.size() + 1 : 65536, most)));
    qint64 size = 0;
    for (;;) {
        if (size == qint64(data.size())) {
            if (size >= most)
                break;
            data.resize(qsizetype(std::min<qint64>(size * 2, most)));
        }
        const qint64 got = file.read(data.data() + size, qint64(data.size()) - size);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        size += got;
    }
    if (size > limit)
        return false;
    data.resize(qsizetype(size));
    out = std::move(data);
    return true;
}

} // namespace

bool ReadRegularFile(const std::string &path, QByteArray &out, qint64 limit)
{
    return readRegular(path, out, limit);
}

bool ReadRegularFile(const std::string &path, std::string &out, qint64 limit)
{
    return readRegular(path, out, limit);
}

QByteArray ReadResource(const char *path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

#include "platform/text/files.h"

#include <QFile>

QByteArray ReadResource(const char *path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

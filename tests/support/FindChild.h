#pragma once

#include <gtest/gtest.h>

#include <QObject>
#include <QString>
#include <QStringList>

namespace zelmtest {

// Thrown by child() after it has recorded the failure, so that the test stops there
// instead of following a null pointer. Not a std::exception: the program's own error
// handlers do not take it for one of theirs.
struct MissingChild {};

// The descendant of parent of type T named name. When there is none the test fails with
// the names of what was there (the children of type T, or every named descendant when
// none is a T), and MissingChild is thrown.
template <typename T>
T* child(const QObject* parent, const QString& name) {
    if (!parent) {
        ADD_FAILURE() << "no parent to look for \"" << name.toStdString() << "\" in";
        throw MissingChild{};
    }
    if (T* found = parent->findChild<T*>(name))
        return found;
    const auto describe = [](const QObject* object) {
        return QStringLiteral("%1 \"%2\"")
            .arg(QString::fromLatin1(object->metaObject()->className()), object->objectName());
    };
    QStringList seen;
    for (const T* candidate : parent->findChildren<T*>())
        if (!candidate->objectName().isEmpty())
            seen << candidate->objectName();
    QString what =
        QStringLiteral("of type %1: ").arg(QString::fromLatin1(T::staticMetaObject.className()));
    if (seen.isEmpty()) {
        what = QStringLiteral("named: ");
        for (const QObject* other : parent->findChildren<QObject*>())
            if (!other->objectName().isEmpty())
                seen << describe(other);
    }
    ADD_FAILURE() << "no " << T::staticMetaObject.className() << " \"" << name.toStdString()
                  << "\" under " << describe(parent).toStdString() << "; found "
                  << what.toStdString()
                  << (seen.isEmpty() ? QStringLiteral("nothing") : seen.join(QStringLiteral(", ")))
                         .toStdString();
    throw MissingChild{};
}

template <typename T>
T* child(const QObject* parent, const char* name) {
    return child<T>(parent, QString::fromUtf8(name));
}

}  // namespace zelmtest

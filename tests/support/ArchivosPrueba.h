#pragma once
// Stands in for the desktop's file handler while it lives, so that opening a document starts no
// program: every file the program hands to the desktop is recorded instead.

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace prueba {

class ArchivosAbiertos : public QObject {
    Q_OBJECT
public:
    ArchivosAbiertos() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "abrir"); }
    ~ArchivosAbiertos() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    /// Local paths handed to the desktop, in order.
    QStringList rutas;

public Q_SLOTS:
    void abrir(const QUrl& url) { rutas << url.toLocalFile(); }
};

} // namespace prueba

/*
 * Finds the end record from the back of the file, walks the central directory to the named member
 * and inflates its data with zlib. A file that does not open, an absent member or a failed inflate
 * gives an empty array, as an empty member does.
 */
#pragma once
// Reads one member of a zip file (an .xlsx or .odt written by the export), so that a test can
// check the cells and text themselves.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <zlib.h>

namespace prueba {

inline QByteArray MiembroZip(const QString& ruta, const QString& nombre)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray z = f.readAll();
    auto u16 = [&z](qsizetype i) { return qFromLittleEndian<quint16>(z.constData() + i); };
    auto u32 = [&z](qsizetype i) { return qFromLittleEndian<quint32>(z.constData() + i); };
    // The record takes at least 22 bytes; a trailing comment puts it earlier, hence the search
    // backwards.
    qsizetype fin = z.size() - 22;
    while (fin >= 0 && u32(fin) != 0x06054b50) --fin;
    if (fin < 0) return {};
    qsizetype p = u32(fin + 16);
    for (int e = 0, n = u16(fin + 10); e < n && p + 46 <= z.size(); ++e) {
        const int metodo = u16(p + 10);
        const quint32 comprimido = u32(p + 20), tamano = u32(p + 24);
        const int largo = u16(p + 28);
        const QString miembro = QString::fromUtf8(z.mid(p + 46, largo));
        const qsizetype local = u32(p + 42);
        // Advanced before the name test, so that continue lands on the next entry.
        p += 46 + largo + u16(p + 30) + u16(p + 32);
        if (miembro != nombre) continue;
        // The local header has its own name and extra lengths, which may differ from the
        // directory's.
        const QByteArray datos = z.mid(local + 30 + u16(local + 26) + u16(local + 28), comprimido);
        if (metodo == 0) return datos;
        QByteArray r(qsizetype(tamano), '\0');
        z_stream s{};
        // Negative window bits select raw deflate, since zip data carries no zlib header.
        if (inflateInit2(&s, -MAX_WBITS) != Z_OK) return {};
        s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(datos.constData()));
        s.avail_in = uInt(datos.size());
        s.next_out = reinterpret_cast<Bytef*>(r.data());
        s.avail_out = uInt(r.size());
        const int ok = inflate(&s, Z_FINISH);
        inflateEnd(&s);
        return ok == Z_STREAM_END ? r : QByteArray();
    }
    return {};
}

} // namespace prueba

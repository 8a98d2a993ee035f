/*
 * Makes and checks salted password hashes kept as one text of four parts joined by "$". HashClave
 * draws a new salt for each hash, so the same password gives different texts, and VerificarClave
 * repeats the derivation with the stored salt and count before comparing. The count for new hashes
 * is shared state that FijarIteracionesClave changes.
 */
#include "core/Claves.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace zelbo {

namespace {

constexpr const char* kAlgoritmo = "pbkdf2-sha256";
constexpr int kIteraciones = 120000;
constexpr int kLargoHash = 32;
int iteracionesNuevas = kIteraciones;

QByteArray derivar(const QString& clave, const QByteArray& sal, int iteraciones)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, clave.toUtf8(), sal,
                                              iteraciones, kLargoHash);
}

// Constant-time comparison, so a wrong guess takes as long whatever its first bytes.
bool iguales(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size()) return false;
    unsigned char d = 0;
    // Differences are gathered with OR and no early exit; d stays 0 only when all bytes match.
    for (qsizetype i = 0; i < a.size(); ++i) d |= static_cast<unsigned char>(a[i] ^ b[i]);
    return d == 0;
}

} // namespace

QString HashClave(const QString& clave)
{
    QByteArray sal(16, Qt::Uninitialized);
    // Fills the 16 bytes as four 32-bit words, so the salt's length must stay a multiple of 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(sal.data()), sal.size() / 4);
    const QByteArray hash = derivar(clave, sal, iteracionesNuevas);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(kAlgoritmo))
        .arg(iteracionesNuevas)
        .arg(QString::fromLatin1(sal.toBase64()), QString::fromLatin1(hash.toBase64()));
}

void FijarIteracionesClave(int iteraciones) { iteracionesNuevas = iteraciones > 0 ? iteraciones : kIteraciones; }

bool EsHashClave(const QString& guardado)
{
    const QStringList p = guardado.split(QLatin1Char('$'));
    // toInt gives 0 for text that is no number or overflows, so such counts are refused here.
    return p.size() == 4 && p[0] == QLatin1String(kAlgoritmo) && p[1].toInt() > 0 && !p[2].isEmpty()
           && !p[3].isEmpty();
}

bool VerificarClave(const QString& clave, const QString& guardado)
{
    if (!EsHashClave(guardado)) return false;
    const QStringList p = guardado.split(QLatin1Char('$'));
    const int iteraciones = p[1].toInt();
    const QByteArray sal = QByteArray::fromBase64(p[2].toLatin1());
    const QByteArray esperado = QByteArray::fromBase64(p[3].toLatin1());
    // Text that is not empty may still decode to nothing, and the upper limit bounds the work a
    // stored count can demand.
    if (sal.isEmpty() || esperado.size() != kLargoHash || iteraciones > 10000000) return false;
    return iguales(derivar(clave, sal, iteraciones), esperado);
}

} // namespace zelbo

/*
 * Turns the tags on a screen's controls into database rows. Registration runs in one transaction:
 * it finds or creates the screen's key, clears the earlier rows and inserts one row for each tag
 * entry. The numbers of an entry are checked before its row is written, and a bad one throws out
 * of the transaction.
 */
#include "ui/RegistroFormularios.h"

#include "core/Conexion.h"
#include "ui/Dialogos.h"
#include "core/mdlPrincipal.h"

#include <QWidget>

namespace zelbo {

using namespace mdlPrincipal;

// A control without the property and one with an empty tag both give "".
QString TagDe(const QWidget* w) { return w->property(kPropiedadTag).toString(); }
void FijarTag(QWidget* w, const QString& tag) { w->setProperty(kPropiedadTag, tag); }

namespace {

// Kind, type and index are bytes; anything else is a fault of the screen's design.
int byteDeTag(const QString& texto, const QWidget* control, const QString& entrada)
{
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    // Text that is no number, empty text included, becomes -1 and fails the same range test.
    // Fractions are rounded: "2.6" gives 3 and "255.4" gives 255, while "256" throws.
    const qint64 n = ok ? qRound64(v) : -1;
    if (n < 0 || n > 255)
        throw ErrorBaseDatos(QStringLiteral("13"), QStringLiteral("Etiqueta no válida en %1: \"%2\"")
                                                       .arg(control->objectName(), entrada));
    return static_cast<int>(n);
}

} // namespace

void RegistrarFormulario(QWidget* Formulario)
{
    // The screen is looked up by this name next time, so renaming the object, or the class of an
    // unnamed one, registers a new screen.
    const QString nombre =
        Formulario->objectName().isEmpty() ? QString::fromLatin1(Formulario->metaObject()->className()) : Formulario->objectName();
    const QString caption = Formulario->windowTitle();

    // One registration at a time, whole: a bad tag leaves the previous one in place.
    Transaccion t;
    const QVariant existente = ValorSql(QStringLiteral("SELECT IdForm FROM Forms WHERE Form = ?"), {nombre});
    int clave = 0;
    if (existente.isValid() && !existente.isNull()) {
        clave = existente.toInt();
        // The key is kept and the caption renewed, in case the window title has changed.
        EjecutarComando(QStringLiteral("UPDATE Forms SET Nombre = ? WHERE IdForm = ?"), {caption, clave});
    } else {
        clave = InsertarRegistro(QStringLiteral("Forms(IdForm,Form,Nombre)"), QStringLiteral("IdForm"), 0, {nombre, caption});
        if (clave == 0) t.confirmar(); // rolls back and throws why the row was refused
    }
    // Clearing first keeps removed controls from lingering and repeated registration from doubling
    // the rows.
    EjecutarComando(QStringLiteral("DELETE FROM DatosR WHERE IdForm = ?"), {clave});
    EjecutarComando(QStringLiteral("DELETE FROM ListasR WHERE IdForm = ?"), {clave});

    int marcados = 0;
    for (QWidget* control : Formulario->findChildren<QWidget*>()) {
        QString tag = TagDe(control).trimmed();
        // Testing the property keeps untagged controls from gaining an empty one. A rollback does
        // not undo this trimming.
        if (control->property(kPropiedadTag).isValid()) FijarTag(control, tag);
        if (tag.isEmpty()) continue;
        const int entradas = ContarCampos(tag, QStringLiteral(";"));
        for (int j = 1; j <= entradas; ++j) {
            const QString entrada = ObtenerCampo(tag, QStringLiteral(";"), j);
            // Fields count from one. The entry "2,1,Monto,4" gives class 2, type 1, caption
            // "Monto" and column 4, and goes to ListasR.
            const int clase = byteDeTag(ObtenerCampo(entrada, QStringLiteral(","), 1), control, entrada);
            const int tipo = byteDeTag(ObtenerCampo(entrada, QStringLiteral(","), 2), control, entrada);
            const QString titulo = ObtenerCampo(entrada, QStringLiteral(","), 3);
            const int indice = byteDeTag(ObtenerCampo(entrada, QStringLiteral(","), 4), control, entrada);
            const QString sql = clase == 1
                                    ? QStringLiteral("INSERT INTO DatosR (IdForm,Tipo,Control,Caption,Indice) VALUES (?,?,?,?,?)")
                                    : QStringLiteral("INSERT INTO ListasR (IdForm,Tipo,Control,Caption,Columna) VALUES (?,?,?,?,?)");
            EjecutarComando(sql, {clave, tipo, control->objectName(), titulo, indice});
        }
        ++marcados;
    }
    // The Forms row was needed to obtain a key; with nothing tagged it goes again within the same
    // transaction.
    if (marcados == 0) EjecutarComando(QStringLiteral("DELETE FROM Forms WHERE IdForm = ?"), {clave});
    // Committing before the message keeps the transaction from staying open while the user reads
    // it.
    t.confirmar();
    if (marcados == 0)
        MostrarMensaje(QStringLiteral("No se puede hacer referencia\ra este formulario."), Estilo::Exclamacion,
                       QStringLiteral("Palvek"));
}

} // namespace zelbo

// The report's output: export (file, clipboard, synchronisation file), preview and e-mail.

#include "reports/frmReportes.h"

#include "core/ArchivosBase.h"
#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Registro.h"
#include "reports/ArchivoSincronizacion.h"
#include "reports/GridResultado.h"
#include "reports/SalidaReporte.h"
#include "sales/CorreoVenta.h"
#include "ui/Correo.h"
#include "ui/Dialogos.h"
#include "ui/ExportarGrid.h"
#include "ui/frmMenu.h"

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSaveFile>
#include <QSqlQuery>
#include <QTableView>
#include <cmath>
#include <set>

namespace zelbo::reportes {

namespace {

const QString kExportar = QStringLiteral("Exportar");

// Proposed name for the grid and synchronisation files, such as category, underscore, report
// title. The chart's picture is proposed under the report title alone.
QString nombrePropuesto(const frmReportes& f)
{
    return f.cmbTipoR->currentText() + QLatin1Char('_') + f.cmbReportes->currentText();
}

// The chart's picture, written whole under its final name or not at all.
QString guardarImagen(const QImage& imagen, const QString& ruta)
{
    // QSaveFile writes to a temporary file and gives it the final name on commit. Commit runs
    // after a successful save; an early return drops the temporary file, and a file already under
    // that name stays as it was.
    QSaveFile archivo(RutaResuelta(ruta)); // the file the system reaches, as checked
    if (!archivo.open(QIODevice::WriteOnly)) return QStringLiteral("No se puede crear el archivo %1.").arg(ruta);
    if (!imagen.save(&archivo, "BMP") || !archivo.commit()) return QStringLiteral("No se puede escribir el archivo %1.").arg(ruta);
    return {};
}

} // namespace

// Option 0, the file, is also the starting value, so a call made with blDesdeEmail set goes
// straight to exportarArchivo. Cancelar is 3 and falls to the default branch, which does nothing.
void frmReportes::btnExportar_Click()
{
    int opcion = 0;
    if (!blDesdeEmail) {
        opcion = ElegirOpcion(this, {QStringLiteral("Archivo"), QStringLiteral("Portapapeles"), QStringLiteral("Formato Zelbo"),
                                     QStringLiteral("Cancelar")});
    }
    switch (opcion) {
    case 0: exportarArchivo(); break;
    case 1: exportarPortapapeles(); break;
    case 2: exportarSincronizacion(); break;
    default: break;
    }
}

void frmReportes::exportarArchivo()
{
    QString error;
    QString ruta;
    // What is on screen decides the format: a chart that is not hidden is saved as a BMP picture,
    // otherwise the grid is exported.
    if (!mchReportes->isHidden()) {
        ruta = ElegirArchivoGuardar(this, cmbReportes->currentText(), {{QStringLiteral("Archivos BMP (*.bmp)"), QStringLiteral("bmp")}});
        if (ruta.isEmpty()) return;
        const QImage imagen = mchReportes->grab().toImage();
        // The picture also goes to the clipboard before the file is written, so it is there even
        // when the write fails.
        QApplication::clipboard()->setImage(imagen);
        error = guardarImagen(imagen, ruta);
    } else {
        ruta = ElegirArchivoExportar(this, nombrePropuesto(*this));
        if (ruta.isEmpty()) return;
        error = ExportarGrid(*dgrRpt, ruta, cmbReportes->currentText());
    }
    if (!error.isEmpty()) {
        MostrarMensaje(error, Estilo::Critico, kExportar);
        return;
    }
    // Reached after a successful write. Cancelling the dialog or failing to write leaves the
    // earlier path in place, and EnviarEmail takes an empty path to mean that nothing has been
    // exported yet.
    stArchivoExportado = ruta;
}

void frmReportes::exportarPortapapeles()
{
    // A view without a model has no selection model; that case is treated like an empty selection.
    const QModelIndexList elegidas = dgrRpt->selectionModel() ? dgrRpt->selectionModel()->selectedIndexes() : QModelIndexList();
    if (elegidas.isEmpty()) {
        MostrarMensaje(QStringLiteral("Por favor seleccione las celdas a copiar."), Estilo::Exclamacion, kExportar);
        return;
    }
    // The range from its first to its last column as shown; a column hidden from the user
    // (costs) inside it stays out.
    const QHeaderView* h = dgrRpt->horizontalHeader();
    // Both ends start outside the header, so the first cell sets them. They are visual positions,
    // because moved columns no longer follow model order: with logical columns shown as 0, 2, 1,
    // selecting 2 and 1 gives the range 1 to 2.
    int primera = h->count(), ultima = -1;
    // The set sorts the rows and keeps each once, so three cells selected in one row give one line
    // of text. Rows skipped in the selection stay out, while skipped columns inside the range are
    // filled in.
    std::set<int> filas;
    for (const QModelIndex& i : elegidas) {
        primera = std::min(primera, h->visualIndex(i.column()));
        ultima = std::max(ultima, h->visualIndex(i.column()));
        filas.insert(i.row());
    }
    QList<int> columnas;
    for (int v = primera; v <= ultima; ++v)
        if (!h->isSectionHidden(h->logicalIndex(v))) columnas << h->logicalIndex(v);
    // A row number of the view is a position in this list, which gives the model row that
    // ValorExportado reads. Using the view's row directly could copy another record.
    const std::vector<int> mostradas = grdResultado->FilasMostradas();
    QList<QStringList> texto;
    for (int f : filas) {
        QStringList fila;
        for (int c : columnas) fila << TextoValor(ValorExportado(*grdResultado->modelo(), mostradas[size_t(f)], c));
        texto << fila;
    }
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(TextoPortapapeles(texto));
    // The message counts the columns and rows copied, not the cells the user selected.
    MostrarMensaje(MensajeRango(int(columnas.size()), int(filas.size())), Estilo::Informacion, kExportar);
}

void frmReportes::exportarSincronizacion()
{
    const QString ruta = ElegirArchivoGuardar(this, nombrePropuesto(*this) + QStringLiteral(".pvk"),
                                              {{QStringLiteral("Archivos PVK (*.pvk)"), QStringLiteral("pvk")}});
    if (ruta.isEmpty()) return;
    Dialogos().progresoTipo(1);
    Dialogos().progresoMostrar(QStringLiteral("Generando archivo..."));
    QElapsedTimer reloj;
    reloj.start();
    // No real percentage is -1, so the first call shows the window even when it rounds to 0.
    int porcentaje = -1;
    // The window follows each whole percent: a long report is not slowed by its own progress.
    // The header counts as the first step.
    auto avance = [&](qint64 j, qint64 n) {
        // Step j + 1 of n + 1: with j = 9 and n = 39 this is 25. The added step also keeps the
        // divisor above zero for a report without rows.
        const int ahora = int(std::lround(100.0 * double(j + 1) / double(n + 1)));
        if (ahora == porcentaje) return;
        porcentaje = ahora;
        Dialogos().progresoValor(std::min(ahora, 100));
        Dialogos().progresoMostrar(QStringLiteral("Tiempo estimado: ") + TiempoEstimado(reloj.elapsed(), j + 1, n + 1));
    };
    try {
        EscribirReporteSincronizacion(*grdResultado, ruta, cmbTipoR->currentText(), cmbReportes->currentText(), dtpFecha1->date(),
                                      dtpFecha2->date(), avance);
    } catch (const stock::ErrorTraspaso& e) {
        // The progress window closes before the message appears, and the return leaves
        // stArchivoExportado untouched, so a failed file is not attached to an e-mail.
        Dialogos().progresoCerrar();
        MostrarMensaje(e.mensaje(), Estilo::Critico, kExportar);
        return;
    }
    Dialogos().progresoCerrar();
    stArchivoExportado = ruta;
    MostrarMensaje(QStringLiteral("Exportación realizada con éxito."), Estilo::Informacion);
}

void frmReportes::btnPrint_Click()
{
    OpcionesImpresionGrid o;
    o.titulo = cmbReportes->currentText();
    // Title, dates and seller are taken from the input fields as they stand at this moment. A
    // hidden seller list passes nullopt, so the heading can tell a report without a seller from
    // one for all of them.
    o.encabezado = EncabezadoVista(LeerRegistro(QStringLiteral("Company"), 1), cmbReportes->currentText(), dtpFecha1->date(),
                                   dtpFecha2->date(), dcbVendedor->isHidden() ? std::nullopt : std::optional<QString>(dcbVendedor->currentText()));
    o.fuenteEncabezado = font();
    o.fuenteEncabezado.setBold(true);
    o.fuenteEncabezado.setPointSize(11);
    QFont pie = font();
    pie.setBold(true);
    pie.setPointSize(12);
    o.fuentePie = pie;
    o.alineacionPie = Qt::AlignLeft;
    // A total whose value label is hidden becomes nullopt instead of an old text left in the
    // label.
    auto total = [](const QLabel* titulo, const QLabel* valor) {
        return valor->isHidden() ? std::nullopt : std::optional<TotalVisible>(TotalVisible{titulo->text(), valor->text()});
    };
    o.pie = PieVista(total(lblTTot[0], lblTot[0]), total(lblTTot[1], lblTot[1]));
    // 600 twips, in millimetres.
    const qreal margen = 600.0 / 1440.0 * 25.4;
    // There are 1440 twips to the inch, so 600 / 1440 * 25.4 gives about 10.58 mm on each side.
    o.margenes = QMarginsF(margen, margen, margen, margen);
    o.configurarPagina = Check3->isChecked();
    VistaPreviaGrid(*dgrRpt, o, this);
}

// Mails the file of the last export, making one first if there is none. The addresses offered come
// from the clients' contact data.
void frmReportes::EnviarEmail()
{
    blDesdeEmail = false;
    if (stArchivoExportado.isEmpty()) {
        // The flag is raised just for this call, so that btnExportar_Click skips its menu; lowered
        // again, the next press of the button asks as usual.
        blDesdeEmail = true;
        btnExportar_Click();
        blDesdeEmail = false;
    }
    // Still empty means the user cancelled the file dialog or the export failed and has already
    // shown its message, so no mail window opens.
    if (stArchivoExportado.isEmpty()) return;
    try {
        const QString remitente =
            ValorSql(QStringLiteral("SELECT Nombre FROM Usuarios WHERE IdUsuario = ?"), {int(sgIdUsuario)}).toString();
        MensajeCorreo m;
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Dato FROM DatosCampos INNER JOIN Clientes ON DatosCampos.IdIdentidad = "
                                                 "Clientes.IdCliente WHERE Dato LIKE ? ORDER BY ") + Dialecto::ordenTexto(QStringLiteral("Dato")),
                                  {QStringLiteral("%@%")});
        while (q.next()) {
            const QString d = q.value(0).toString().trimmed();
            // Addresses are compared after trimming, so one shared by several clients is offered
            // once. The comparison is case-sensitive.
            if (!m.disponibles.contains(d)) m.disponibles << d;
        }
        m.asunto = cmbReportes->currentText();
        m.adjuntos = {stArchivoExportado};
        m.cuerpo = ventas::CuerpoCorreo(1, remitente, lblName[0]->text());
        // Set before the mail window opens, whatever the user then does in it. A database error in
        // the queries above skips it.
        blSesionMAPI = true;
        MostrarEnvioCorreo(m);
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.textoDosLineas(), Estilo::Critico, QStringLiteral("Problema"));
    }
}

} // namespace zelbo::reportes

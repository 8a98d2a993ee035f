/*
 * Shows the pictures stored for one data column and lets the user click marks onto them, each with
 * a row in the grid for its description. CargarDatos comes first: it reads the pictures and sets
 * the column key under which others are added or deleted. The marks are rows of rsDetalle, shared
 * by all the pictures, with their positions in two hidden columns. base_ holds the current
 * picture, and dibujarPuntos draws the rows over a copy of it, so a mark disappears by removing
 * its row and drawing again.
 */
#include "workshop/frmDetalleOS.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Globales.h"
#include "purchasing/DocumentoPlantilla.h"
#include "ui/DialogoArchivo.h"
#include "ui/Dialogos.h"
#include "ui/Imagenes.h"
#include "ui/MarcoDocumento.h"
#include "ui/Pantalla.h"
#include "ui/RegistroFormularios.h"
#include "ui/ServiciosVentana.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>

namespace zelbo::taller {

namespace {

const QString kCaption = QStringLiteral("Detalle Orden");
// These are the column numbers of rsDetalle, so their order must match its header labels.
enum ColPunto { cIdDato, cIdentificador, cDescripcion, cPosX, cPosY };
// The identifier holds five characters: "C-" and three digits.
constexpr int kMaxPuntos = 999;

} // namespace

frmDetalleOS::frmDetalleOS(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDetalleOS"));
    setWindowTitle(kCaption);
    lblTitulo[0] = Rotulo(this, "lblTitulo", QString());
    lblTitulo[1] = Rotulo(this, "lblTitulo", QString());
    lblTitulo[1]->hide(); // the shadow of the title
    picImagen = Rotulo(this, "picImagen", QString(), "1,8,Imagen,0");
    // Marks are stored in pixels of this label, so its size must not change with the window or the
    // picture.
    picImagen->setFixedSize(400, 300);
    // With the picture in the top left corner, a mouse position in the label is also the position
    // in the pixmap.
    picImagen->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A QLabel has no click signal; its mouse presses are caught in eventFilter.
    picImagen->installEventFilter(this);
    dgrDetalle = Control<QTableView>(this, "dgrDetalle", "2,10,Identificador,1;2,10,Descripcion,2");
    rsDetalle = new QStandardItemModel(0, 5, this);
    rsDetalle->setHorizontalHeaderLabels({QStringLiteral("IdDato"), QStringLiteral("Identificador"), QStringLiteral("Descripcion"),
                                          QStringLiteral("PosX"), QStringLiteral("PosY")});
    dgrDetalle->setModel(rsDetalle);
    dgrDetalle->setColumnHidden(cPosX, true);
    dgrDetalle->setColumnHidden(cPosY, true);
    dgrDetalle->setColumnWidth(cIdDato, 0);
    btnAdd = Boton(this, "btnAdd", QStringLiteral("+"), QStringLiteral("Agregar"));
    btnSup = Boton(this, "btnSup", QStringLiteral("-"), QStringLiteral("Eliminar"));
    btnSig = Boton(this, "btnSig", QStringLiteral(">"));
    btnSupDet = Boton(this, "btnSupDet", QStringLiteral("x"), QStringLiteral("Eliminar Dato Seleccionado"));
    btnPrint = Boton(this, "btnPrint", QStringLiteral("Imprimir"));
    btnExit = Boton(this, "btnExit", QStringLiteral("Salir"));
    chkQuib = Control<QCheckBox>(this, "chkQuib");
    auto* g = new QGridLayout(this);
    g->addWidget(lblTitulo[0], 0, 0, 1, 4);
    g->addWidget(picImagen, 1, 0, 1, 4);
    g->addWidget(dgrDetalle, 1, 4, 1, 3);
    g->addWidget(btnAdd, 2, 0);
    g->addWidget(btnSup, 2, 1);
    g->addWidget(btnSig, 2, 2);
    g->addWidget(btnSupDet, 2, 4);
    g->addWidget(chkQuib, 3, 0, 1, 2);
    g->addWidget(btnPrint, 3, 4);
    g->addWidget(btnExit, 3, 5);
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAdd_Click(); });
    connect(btnSup, &QPushButton::clicked, this, [this] { btnSup_Click(); });
    connect(btnSig, &QPushButton::clicked, this, [this] { btnSig_Click(); });
    connect(btnSupDet, &QPushButton::clicked, this, [this] { btnSupDet_Click(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrint_Click(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { reject(); });
    OpcionesPantalla o;
    o.cualquierBoton = true;
    o.arrastrarEn800x600 = true;
    o.menuVentanas = false;
    PrepararPantalla(this, o);
    // Picture maintenance belongs to the first user.
    btnAdd->setVisible(sgIdUsuario == 1);
    // Hiding is only for show: both click handlers test the user again.
    btnSup->setVisible(sgIdUsuario == 1);
    documento_ = std::make_unique<compras::DocumentoPlantilla>(this, chkQuib);
    documento_->Leer(kCaption);
}

frmDetalleOS::~frmDetalleOS() = default;

// May be called again for another column. Marks, pictures and index are cleared before the query,
// so if it fails at once the window shows a white area and not the previous column's pictures.
void frmDetalleOS::CargarDatos(int iddato)
{
    rsDetalle->removeRows(0, rsDetalle->rowCount());
    iddato_ = iddato;
    imagenes_.clear();
    actual_ = -1;
    try {
        // Tipo 3 with the column's key is also what btnAdd_Click stores and btnSup_Click deletes;
        // the three must agree.
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Imagen FROM Imagenes WHERE Tipo = 3 AND IdEntidad = ? ORDER BY IdImagen"), {iddato});
        while (q.next()) {
            QImage i;
            // Bytes that Qt cannot decode are skipped, so the list may be shorter than the rows
            // found.
            if (i.loadFromData(q.value(0).toByteArray())) imagenes_.push_back(i);
        }
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.textoDosLineas(), Estilo::Critico, kCaption);
    }
    // actual_ is -1 while the list is empty and otherwise a valid index; mostrarImagen relies on
    // this when it reads the list.
    if (!imagenes_.isEmpty()) actual_ = 0;
    mostrarImagen();
}

void frmDetalleOS::mostrarImagen()
{
    if (actual_ >= 0) AjustarImagen(picImagen, imagenes_.at(actual_));
    else {
        // A painter cannot work on a null pixmap, so without a picture a white one of the label's
        // size takes the marks.
        QPixmap vacio(picImagen->size());
        vacio.fill(Qt::white);
        picImagen->setPixmap(vacio);
    }
    // Taken back from the label after the picture was fitted and before the marks are drawn, so
    // that base_ matches the label's pixels.
    base_ = picImagen->pixmap();
    dibujarPuntos();
}

void frmDetalleOS::dibujarPuntos()
{
    // The copy shares its data only until the painter starts, then separates, so base_ is not
    // drawn on.
    QPixmap lienzo = base_;
    {
        // The inner block ends the painter before the pixmap is handed to the label.
        QPainter p(&lienzo);
        QFont f = font();
        f.setBold(true);
        f.setPointSize(10);
        p.setFont(f);
        p.setPen(Qt::red);
        for (int r = 0; r < rsDetalle->rowCount(); ++r)
            p.drawText(QRect(rsDetalle->index(r, cPosX).data().toInt(), rsDetalle->index(r, cPosY).data().toInt(), 100, 30),
                       int(Qt::AlignLeft | Qt::AlignTop), rsDetalle->index(r, cIdentificador).data().toString());
    }
    picImagen->setPixmap(lienzo);
}

void frmDetalleOS::MarcarPunto(const QPoint& p)
{
    // At 999 marks a click does nothing, since "C-1000" would not fit the five characters.
    if (rsDetalle->rowCount() >= kMaxPuntos) return;
    const int r = rsDetalle->rowCount();
    rsDetalle->insertRow(r);
    rsDetalle->setData(rsDetalle->index(r, cIdentificador), QStringLiteral("C-") + QString::number(r + 1));
    // The stored point is the top left corner of the text, moved a little so that the text begins
    // around the click: a click at 120, 80 is kept as 116, 75.
    rsDetalle->setData(rsDetalle->index(r, cPosX), p.x() - 4);
    rsDetalle->setData(rsDetalle->index(r, cPosY), p.y() - 5);
    dibujarPuntos();
    // The cursor goes straight to the description of the new mark, ready for typing.
    dgrDetalle->setCurrentIndex(rsDetalle->index(r, cDescripcion));
    dgrDetalle->setFocus();
}

QStringList frmDetalleOS::Puntos() const
{
    QStringList r;
    for (int i = 0; i < rsDetalle->rowCount(); ++i) r << rsDetalle->index(i, cIdentificador).data().toString();
    return r;
}

void frmDetalleOS::btnSupDet_Click()
{
    if (rsDetalle->rowCount() == 0) return;
    // Without a current cell the first row is the one removed.
    const int r = dgrDetalle->currentIndex().isValid() ? dgrDetalle->currentIndex().row() : 0;
    rsDetalle->removeRow(r);
    dibujarPuntos();
    // Some row stays current, so the button can be pressed repeatedly until the grid is empty.
    if (rsDetalle->rowCount() > 0) dgrDetalle->setCurrentIndex(rsDetalle->index(0, cDescripcion));
}

void frmDetalleOS::btnSig_Click()
{
    // Besides having nothing to show, an empty list would make the remainder below a division by
    // zero.
    if (imagenes_.isEmpty()) return;
    // Wraps after the last: with three pictures the index runs 0, 1, 2, 0. The marks stay and are
    // drawn on the next picture too.
    actual_ = (actual_ + 1) % int(imagenes_.size());
    mostrarImagen();
}

void frmDetalleOS::btnAdd_Click()
{
    if (sgIdUsuario != 1) return;
    const auto d = NuevoDialogoArchivo(this, QString(), QString(), QStringLiteral("Imagenes (*.bmp *.jpg *.gif)"));
    d->setObjectName(QStringLiteral("dlgUno"));
    d->setFileMode(QFileDialog::ExistingFile);
    const QString ruta = ArchivoElegido(*d);
    if (ruta.isEmpty()) return;
    // The file is decoded before anything changes, so an unreadable one leaves the screen and the
    // stored pictures as they were.
    const QImage imagen(ruta);
    if (imagen.isNull()) {
        MostrarMensaje(QStringLiteral("Imagen no válida. "), Estilo::Critico, QStringLiteral("Empleados"));
        return;
    }
    AjustarImagen(picImagen, imagen);
    // Captured before the marks are drawn, because base_ is what gets stored: the picture as
    // fitted to the label, without the marks just placed.
    base_ = picImagen->pixmap();
    dibujarPuntos();
    // Stored for the column; the pictures stepped through stay those read at the opening.
    mdlPrincipal::GuardarImagen(iddato_, 3, base_.toImage());
}

void frmDetalleOS::btnSup_Click()
{
    if (sgIdUsuario != 1) return;
    if (MostrarMensaje(QStringLiteral("¿Desea eliminar las imágenes?"), Estilo::SiNo | Estilo::Pregunta, kCaption) != Respuesta::Si) return;
    try {
        Transaccion t;
        // Removes every picture of the column, not just the one on screen.
        EjecutarSql(QStringLiteral("DELETE FROM Imagenes WHERE Tipo = 3 AND IdEntidad = ?"), {iddato_});
        t.confirmar();
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.textoDosLineas(), Estilo::Critico, kCaption);
        return;
    }
    // Reached only when the delete raised no error; otherwise the list and the screen keep the
    // pictures.
    imagenes_.clear();
    actual_ = -1;
    mostrarImagen();
}

void frmDetalleOS::btnPrint_Click()
{
    // The marks become part of the picture, which is what the layout prints.
    base_ = picImagen->pixmap();
    documento_->Imprimir(1);
}

void frmDetalleOS::keyPressEvent(QKeyEvent* e)
{
    // Other modifiers, such as the keypad's, are masked out so that the exact comparisons below
    // still match.
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (e->key() == Qt::Key_Escape || (mods == Qt::AltModifier && e->key() == Qt::Key_F4)) {
        reject();
        return;
    }
    // For other users the combination falls through to QDialog like an ordinary key.
    if (mods == (Qt::ShiftModifier | Qt::AltModifier) && e->key() == Qt::Key_F2 && sgIdUsuario == 1) {
        RegistrarFormulario(this);
        MostrarMensaje(QStringLiteral("Se capturaron los Datos del formulario"), Estilo::Informacion, QStringLiteral("Quib"));
        return;
    }
    QDialog::keyPressEvent(e);
}

bool frmDetalleOS::eventFilter(QObject* o, QEvent* e)
{
    // Presses of any button on the picture are consumed here, but only the left one places a mark.
    // The type test is what makes the cast to QMouseEvent valid.
    if (o == picImagen && e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton) MarcarPunto(m->position().toPoint());
        return true;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace zelbo::taller

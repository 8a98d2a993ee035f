/*
 * Gives a window where SQL text is run on the connection from cnConexion() and its rows are shown.
 * The constructor fills a list with the tables and views, and choosing one lists its columns.
 * Ejecutar hands a row-returning query to resultado_, which reaches the grid through the sorting
 * proxy orden_; the outcome goes to lblMensaje and stays until the statement text changes. A timer
 * moves the title from side to side independently of all this.
 */
#include "shell/frmConsola.h"

#include "core/Conexion.h"
#include "ui/Dialogos.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlField>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>

namespace zelbo {

frmConsola::frmConsola(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmConsola"));
    setWindowTitle(QStringLiteral("Consola"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint);
    setStyleSheet(QStringLiteral("frmConsola, QWidget#picInstruccion, QWidget#picResultado { background: black; } "
                                 "QLabel { color: white; }"));
    resize(415, 454);
    lblConsola = new QLabel(QStringLiteral("CoNsOLa dE pRoGraMaDoR 1.0 - Dorantu"), this);
    lblConsola->setObjectName(QStringLiteral("lblConsola"));
    lblConsola->setGeometry(0, 0, 283, 19);
    dcbObjetos = new QListWidget(this);
    dcbObjetos->setObjectName(QStringLiteral("dcbObjetos"));
    dcbColumnas = new QListWidget(this);
    dcbColumnas->setObjectName(QStringLiteral("dcbColumnas"));
    picInstruccion = new QWidget(this);
    picInstruccion->setObjectName(QStringLiteral("picInstruccion"));
    txtInstruccion = new QPlainTextEdit(picInstruccion);
    txtInstruccion->setObjectName(QStringLiteral("txtInstruccion"));
    lblMensaje = new QLabel(picInstruccion);
    lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
    lblLimpiar = new QPushButton(QStringLiteral("Limpiar"), picInstruccion);
    lblLimpiar->setObjectName(QStringLiteral("lblLimpiar"));
    lblEjecutar = new QPushButton(QStringLiteral("Ejecutar"), picInstruccion);
    lblEjecutar->setObjectName(QStringLiteral("lblEjecutar"));
    for (QPushButton* b : {lblLimpiar, lblEjecutar}) {
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
    }
    picResultado = new QWidget(this);
    picResultado->setObjectName(QStringLiteral("picResultado"));
    dgrResultado = new QTableView(picResultado);
    dgrResultado->setObjectName(QStringLiteral("dgrResultado"));
    resultado_ = new QSqlQueryModel(this);
    orden_ = new QSortFilterProxyModel(this);
    orden_->setSourceModel(resultado_);
    dgrResultado->setModel(orden_);
    // Sorting happens on the rows already fetched, so any column can be clicked.
    connect(dgrResultado->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        // The proxy reorders its view of the rows without running the statement again; each click
        // sorts ascending.
        if (orden_->rowCount() > 0) orden_->sort(c, Qt::AscendingOrder);
    });
    btnMin = new QPushButton(QStringLiteral("_"), this);
    btnMin->setObjectName(QStringLiteral("btnMin"));
    btnMin->setFixedSize(20, 20);
    connect(btnMin, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(lblEjecutar, &QPushButton::clicked, this, &frmConsola::Ejecutar);
    connect(lblLimpiar, &QPushButton::clicked, this, &frmConsola::Limpiar);
    // Ties the message to the text it was given for: the first edit clears it, and so does Limpiar
    // when there was text to remove.
    connect(txtInstruccion, &QPlainTextEdit::textChanged, lblMensaje, &QLabel::clear);
    connect(dcbObjetos, &QListWidget::currentTextChanged, this, &frmConsola::ElegirObjeto);
    tmrConsola = new QTimer(this);
    tmrConsola->setInterval(80);
    connect(tmrConsola, &QTimer::timeout, this, &frmConsola::moverTitulo);
    tmrConsola->start();

    // A failure to list the objects is reported, but the window still opens and statements can be
    // typed.
    try {
        QStringList objetos = Dialecto::tablas() + Dialecto::vistas();
        objetos.sort(Qt::CaseInsensitive);
        dcbObjetos->addItems(objetos);
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
    // A hidden widget gets its resize event only when shown, so the first layout is done by hand.
    // It must come after the children exist, and the null event is why resizeEvent tests e before
    // calling the base class.
    resizeEvent(nullptr);
}

void frmConsola::ElegirObjeto(const QString& nombre)
{
    // Cleared first, so an empty name, or one for which the database returns no fields, leaves an
    // empty list and not the columns of the previous object.
    dcbColumnas->clear();
    if (nombre.isEmpty()) return;
    const QSqlRecord r = cnConexion().record(nombre);
    for (int i = 0; i < r.count(); ++i) dcbColumnas->addItem(r.fieldName(i));
}

void frmConsola::Ejecutar()
{
    // Running what the user types is this window's purpose; only the developer log-in opens it.
    QSqlQuery q(cnConexion());
    // On failure the method ends here, so the grid keeps the last result.
    if (!q.exec(txtInstruccion->toPlainText())) {
        MostrarMensaje(q.lastError().text(), Estilo::Critico, QStringLiteral("Error"));
        lblMensaje->setText(QStringLiteral("No se ejecuto el comando..."));
        return;
    }
    // Statements that return no rows also leave the grid alone. The query is moved into the model,
    // which goes on reading rows from it, so q must not be used afterwards.
    if (q.isSelect()) resultado_->setQuery(std::move(q));
    lblMensaje->setText(QStringLiteral("Comando ejecutado con éxito..."));
}

void frmConsola::Limpiar() { txtInstruccion->clear(); }

// Stacks three bands from the bottom up. At 415 by 454 the result takes 454 / 3 = 151 pixels, the
// statement 415 / 3 = 138, and the lists the 141 left under the top 24.
void frmConsola::resizeEvent(QResizeEvent* e)
{
    const int w = width();
    const int h = height();
    const int altoInstr = w / 3;
    const int altoRes = h / 3;
    picResultado->setGeometry(0, h - altoRes, w, altoRes);
    picInstruccion->setGeometry(0, h - altoRes - altoInstr, w, altoInstr);
    btnMin->move(w - 26, 0);
    const int top = 24;
    // The statement band depends on the width, so in a wide, low window the rest can be negative;
    // the lists then get height 0.
    const int altoListas = std::max(0, h - altoRes - altoInstr - top);
    dcbObjetos->setGeometry(0, top, w / 2 - 4, altoListas);
    dcbColumnas->setGeometry(w / 2 + 4, top, w / 2 - 4, altoListas);
    if (!isMinimized()) {
        txtInstruccion->setGeometry(0, 0, w - 1, std::max(0, altoInstr - 27));
        for (QWidget* l : std::initializer_list<QWidget*>{lblLimpiar, lblEjecutar, lblMensaje}) l->move(l->x(), altoInstr - 20);
        // Ends before the buttons: at width 415 it reaches x 299 and "Limpiar" starts at 308.
        lblMensaje->setGeometry(4, altoInstr - 20, std::max(0, w - 120), 18);
        lblLimpiar->setGeometry(w - 107, altoInstr - 20, 50, 18);
        lblEjecutar->setGeometry(w - 53, altoInstr - 20, 50, 18);
        dgrResultado->setGeometry(0, 0, w - 1, altoRes);
    }
    if (e) QWidget::resizeEvent(e);
}

// Turns round one step after passing an edge. With a label 283 wide in a window of 415, it goes
// from 0 to -7, then right in steps of 7 up to 140, where 140 + 283 exceeds 416, and back.
void frmConsola::moverTitulo()
{
    if (lblConsola->x() < 0) derecha_ = true;
    if (lblConsola->x() + lblConsola->width() > width() + 1) derecha_ = false;
    lblConsola->move(lblConsola->x() + (derecha_ ? 7 : -7), lblConsola->y());
}

void frmConsola::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace zelbo

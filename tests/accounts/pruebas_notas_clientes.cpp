// The client credit-note and debit-note screens driven through their fields and keys, their
// background uses (the chooser other screens call, the receivables screen's charge), a cash
// advance served by the chooser, and a day at the desk from the menu: a client, a credit note
// and a debit note made, printed and deleted again.

#include "accounts/NotasClientes.h"
#include "core/Conversion.h"
#include "accounts/PantallasCaja.h"
#include "accounts/PantallasCuentas.h"
#include "accounts/frmClientes.h"
#include "accounts/frmMovCaja.h"
#include "accounts/frmNotaCreditoC.h"
#include "accounts/frmNotaDebitoC.h"
#include "core/Conexion.h"
#include "core/Globales.h"
#include "core/Registro.h"
#include "posting/PosteoNotas.h"
#include "posting/PosteoSql.h"
#include "sales/ModeloCamposCliente.h"
#include "schema/Codigos.h"
#include "shell/PantallasMenu.h"
#include "shell/frmMnu.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"
#include "support/OperacionesPrueba.h"
#include "ui/ArchivoPlantilla.h"
#include "ui/EntradasDialogo.h"
#include "ui/ImpresionPlantilla.h"
#include "ui/RegistroFormularios.h"
#include "ui/RenderizadorPlantilla.h"
#include "ui/frmMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <map>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace zelbo;
using prueba::ops::dinero;
using prueba::ops::entero;
using prueba::ops::notaCredito;


namespace {

Dinero D(const char* t) { return Dinero::desdeTexto(QString::fromLatin1(t)); }
QString texto(const QString& sql, const QVariantList& v = {}) { return ValorSql(sql, v).toString(); }
void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
int contar(const char* tabla) { return entero(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabla)); }

/// The search list answers each kind with the key and text given.
void lista(std::map<int, std::pair<int, QString>> respuestas)
{
    RegistrarBuscarEnLista([respuestas](quint8 tipo, const QString&, int& id) {
        const auto it = respuestas.find(tipo);
        if (it == respuestas.end()) {
            ADD_FAILURE() << "lista no esperada " << int(tipo);
            id = -1;
            return QString();
        }
        id = it->second.first;
        lnIdsExtra = QList<int>{1};
        return it->second.second;
    });
}

class NotasClientes : public prueba::PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        sgIdUsuario = 1;
        EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Nit, Estado, Codigo) VALUES "
                                   "(2, 1, 'Ana', 'López', '123', 1, 'A2'), (3, 1, 'Luis', 'Paz', '456', 1, 'L3')"));
    }
    void TearDown() override
    {
        RegistrarBuscarEnLista({});
        RegistrarElegirNotaCredito(codigos::TiposNota::Cliente, {});
        RegistrarElegirNotaCredito(codigos::TiposNota::Proveedor, {});
        RegistrarImprimirPlantilla({});
        OlvidarPantallas();
        DescargarMnu();
        sgIdUsuario = 0;
        PruebaEsquema::TearDown();
    }
};

// The checks of a credit note, in their order, with the number taken by another note in any
// open or applied state, or by an annulled one.
TEST_P(NotasClientes, ValidacionDeNotaDeCredito)
{
    notaCredito(10, 3, "5");
    notaCredito(11, 3, "5", "0", codigos::EstadosNota::Anulada);
    const int propia = notaCredito(12, 2, "50", "20");
    const struct {
        const char* caso;
        notas::DatosNota d;
        QString mensaje;
        QString foco;
    } casos[] = {
        {"sin cliente", {QStringLiteral(" "), 2, 20, 0, QStringLiteral("r"), D("1")}, QStringLiteral("Cliente"), QStringLiteral("txtCliente")},
        {"número de otra", {QStringLiteral("Ana"), 2, 10, 0, QStringLiteral("r"), D("1")}, QStringLiteral("La nota de crédito No. 10\r\nya existe. "), QString()},
        {"número anulado", {QStringLiteral("Ana"), 2, 11, 0, QStringLiteral("r"), D("1")}, QStringLiteral("La nota de crédito No. 11\r\nesta anulada."), QString()},
        {"la misma nota", {QStringLiteral("Ana"), 2, 12, propia, QStringLiteral("r"), D("20"), D("20")}, QString(), QString()},
        {"sin razón", {QStringLiteral("Ana"), 2, 20, 0, QStringLiteral(" "), D("1")}, QStringLiteral("Razón"), QStringLiteral("txtRazon")},
        {"monto 0", {QStringLiteral("Ana"), 2, 20, 0, QStringLiteral("r"), D("0")}, QStringLiteral("Monto"), QStringLiteral("txtMonto")},
        {"monto 0 en segundo plano", {QStringLiteral("Ana"), 2, 20, 0, QStringLiteral("r"), D("0"), D("0"), D("0"), true}, QString(), QString()},
        {"bajo lo liquidado", {QStringLiteral("Ana"), 2, 12, propia, QStringLiteral("r"), D("19.99"), D("20")}, QStringLiteral("Monto menor a Liquidado"), QStringLiteral("txtMonto")},
        {"sobre el saldo a favor", {QStringLiteral("Ana"), 2, 20, 0, QStringLiteral("r"), D("100.01"), D("0"), D("100")}, QStringLiteral("Monto mayor que Saldo a favor."), QStringLiteral("txtMonto")},
        {"igual al saldo a favor", {QStringLiteral("Ana"), 2, 20, 0, QStringLiteral("r"), D("100"), D("0"), D("100")}, QString(), QString()},
        {"monto negativo en segundo plano", {QStringLiteral("Ana"), 2, 20, 0, QStringLiteral("r"), D("-10"), D("0"), D("0"), true},
         QStringLiteral("\"Monto\" no admite montos negativos."), QStringLiteral("txtMonto")},
        {"monto de 14 cifras", {QStringLiteral("Ana"), 2, 20, 0, QStringLiteral("r"), D("99999999999999")},
         QStringLiteral("\"Monto\" admite hasta 9,999,999,999,999.99."), QStringLiteral("txtMonto")},
    };
    for (auto c : casos) {
        SCOPED_TRACE(c.caso);
        const notas::FallaNota f = notas::ValidarNotaCredito(c.d);
        EXPECT_EQ(f.mensaje, c.mensaje);
        EXPECT_EQ(f.foco, c.foco);
    }
}

TEST(DetalleNota, Filas)
{
    EXPECT_EQ(notas::FilasDetalle(QString()), (QVector<QStringList>{{QString(), QString(), QString()}}));
    EXPECT_EQ(notas::FilasDetalle(QStringLiteral("2~Azúcar~25.00;1~Sal~3.00;")),
              (QVector<QStringList>{{"2", "Azúcar", "25.00"}, {"1", "Sal", "3.00"}}));
    QString largo;
    for (int i = 0; i < 300; ++i) largo += QStringLiteral("1~x~1.00;");
    EXPECT_EQ(notas::FilasDetalle(largo).size(), 300);
}

// The number proposed counts annulled notes; a partly applied note loaded by number cannot be
// deleted nor lowered below what it applied; a new note is stored with its '27' row.
TEST_P(NotasClientes, NotaDeCreditoEnLaPantalla)
{
    notaCredito(14, 3, "5", "0", codigos::EstadosNota::Anulada);
    const int aplicada = notaCredito(9, 2, "50", "20");
    prueba::DialogosGuion guion;
    frmNotaCreditoC f;
    f.show();
    EXPECT_EQ(f.txtNum->text(), QStringLiteral("15"));

    f.txtNum->setText(QStringLiteral("9"));
    enter(f.txtNum);
    ASSERT_EQ(f.llnIdNotaCredito, aplicada);
    EXPECT_EQ(f.txtCliente->text(), QStringLiteral("Ana López"));
    EXPECT_EQ(f.txtLiquidado->text(), QStringLiteral("20.00"));
    EXPECT_FALSE(f.btnEliminar->isEnabled());
    EXPECT_EQ(f.focusWidget(), f.txtCliente);
    f.txtMonto->selectAll();
    QTest::keyClicks(f.txtMonto, QStringLiteral("19.5"));
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(guion.mensajes.value(0).texto, QStringLiteral("Monto menor a Liquidado"));
    EXPECT_EQ(dinero(QStringLiteral("SELECT Monto FROM NotasCredito WHERE IdDoc = ?"), {aplicada}), D("50"));

    // A number that is no open note opens the list; Esc there gives the typed number back.
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    lista({{22, {-1, QString()}}});
    f.txtNum->setText(QStringLiteral("14"));
    enter(f.txtNum);
    EXPECT_EQ(f.txtNum->text(), QStringLiteral("14"));
    EXPECT_EQ(f.focusWidget(), f.txtCliente);

    // A new note: the client from the list, then amount and reason.
    f.txtNum->setText(QStringLiteral("16"));
    lista({{16, {3, QStringLiteral("Luis Paz")}}});
    enter(f.txtCliente);
    EXPECT_EQ(f.llnIdCliente, 3);
    EXPECT_EQ(f.focusWidget(), f.txtMonto);
    EXPECT_EQ(f.txtNit->text(), QStringLiteral("456"));
    f.txtMonto->selectAll();
    QTest::keyClicks(f.txtMonto, QStringLiteral("0.3"));
    QTest::keyClicks(f.txtRazon, QStringLiteral("Bonificacion"));
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Nota de Crédito ingresada con éxito."));
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT NotasCredito.IdMov, Movimientos.Tablas, Movimientos.Descripcion, NotasCredito.Monto, "
                                             "NotasCredito.Id FROM NotasCredito JOIN Movimientos ON Movimientos.IdMov = NotasCredito.IdMov "
                                             "WHERE NDoc = 16"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("27"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("Creación de Nota de Crédito  No. 16"));
    EXPECT_EQ(Dinero::desdeVariant(q.value(3)), D("0.3"));
    EXPECT_EQ(q.value(4).toInt(), 3);
    EXPECT_EQ(f.txtNum->text(), QStringLiteral("17"));
}

// Amounts no money box takes, as a caller hands them to a note or its posting: a credit note
// below zero or past thirteen digits is refused (one of nothing is a caller's), a debit note of
// nothing too, and nothing is stored. The background chooser refuses them at F10 with the reason
// (once a return handing over -10 got a note of -10); typed, the box takes neither the sign nor
// a fourteenth digit.
TEST_P(NotasClientes, MontosQueNingunaCajaToma)
{
    const QString negativo = QStringLiteral("\"Monto\" no admite montos negativos.");
    const QString tope = QStringLiteral("\"Monto\" admite hasta 9,999,999,999,999.99.");
    {
        notas::DatosNota d{QStringLiteral("Ana"), 2, 20, 0, QStringLiteral("r"), D("-10")};
        EXPECT_EQ(notas::ValidarNotaDebito(d).mensaje, negativo);
        d.monto = D("99999999999999");
        EXPECT_EQ(notas::ValidarNotaDebito(d).mensaje, tope);
        d.monto = Dinero();
        EXPECT_EQ(notas::ValidarNotaDebito(d).mensaje, QStringLiteral("Monto"));
    }
    const int idDoc = notaCredito(5, 2, "10");
    const struct {
        const char* caso;
        std::function<void()> postear;
        QString mensaje;
    } casos[] = {
        {"crédito negativo", [] { notas::GuardarNotaCredito(0, {2, 2, 30, D("-10"), QStringLiteral("r"), QString()}); }, negativo},
        {"crédito de 14 cifras", [] { notas::GuardarNotaCredito(0, {2, 2, 30, D("99999999999999"), QStringLiteral("r"), QString()}); }, tope},
        {"crédito cambiado a negativo", [idDoc] { notas::CambiarNotaCredito(idDoc, {2, 2, 5, D("-1"), QStringLiteral("r"), QString()}); }, negativo},
        {"débito de nada", [] { notas::GuardarNotaDebito(0, {2, 2, 30, Dinero(), QStringLiteral("r"), QDate(2024, 4, 9)}); },
         QStringLiteral("\"Monto\" debe ser mayor que cero.")},
        {"débito negativo", [] { notas::GuardarNotaDebito(0, {2, 2, 30, D("-10"), QStringLiteral("r"), QDate(2024, 4, 9)}); }, negativo},
        {"débito de 14 cifras", [] { notas::GuardarNotaDebito(0, {2, 2, 30, D("99999999999999"), QStringLiteral("r"), QDate(2024, 4, 9)}); }, tope},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        try {
            c.postear();
            ADD_FAILURE() << "stored";
        } catch (const ErrorBaseDatos& e) {
            EXPECT_EQ(e.descripcion, c.mensaje);
        }
        EXPECT_EQ(contar("NotasCredito") + contar("NotasDebito") + contar("CuentasC"), 1);
        EXPECT_EQ(dinero(QStringLiteral("SELECT Monto FROM NotasCredito WHERE IdDoc = ?"), {idDoc}), D("10"));
    }
    notas::GuardarNotaCredito(0, {2, 2, 31, Dinero(), QStringLiteral("Anticipo"), QString()});
    EXPECT_EQ(contar("NotasCredito"), 2);

    RegistrarPantallasCuentas();
    lista({{16, {2, QStringLiteral("Ana López")}}});
    prueba::DialogosGuion guion;
    guion.alAbrir([&guion](QDialog& d) {
        auto& f = dynamic_cast<frmNotaCreditoC&>(d);
        f.show();
        f.txtNum->setText(QStringLiteral("70"));
        enter(f.txtCliente);
        guion.responder(Respuesta::Aceptar);
        QTest::keyClick(&f, Qt::Key_F10);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.focusWidget(), f.txtMonto);
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
        return f.result();
    });
    NotaCreditoElegida n;
    n.tope = 100; // the amount may be typed there
    EXPECT_FALSE(ElegirNotaCredito(2, QStringLiteral("-10"), QStringLiteral("Devolución de Mercadería"), n));
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes.at(0).texto, negativo);

    frmNotaCreditoC f;
    f.show();
    f.txtMonto->selectAll();
    QTest::keyClicks(f.txtMonto, QStringLiteral("-99999999999999"));
    EXPECT_EQ(f.txtMonto->text(), QStringLiteral("9999999999999"));
}

// Deleting a note made from the client's credit balance gives the balance back with the
// deletion, logged under '12'.
TEST_P(NotasClientes, EliminarDevuelveElSaldoAFavor)
{
    const int saldo = notaCredito(0, 2, "100", "40", 1, codigos::TiposNota::SaldoCliente);
    const int idMov = prueba::ops::movimiento(QStringLiteral("Creación de Nota de Crédito  No. 5"), QDate(2024, 2, 1), QStringLiteral("27"));
    notaCredito(5, 2, "40", "0", 1, 2, idMov);
    EjecutarSql(QStringLiteral("INSERT INTO MovNtCredito (IdMovNC, IdMov, IdNtCredito, Monto) VALUES (1, ?, ?, 40)"), {idMov, saldo});
    prueba::DialogosGuion guion;
    frmNotaCreditoC f;
    f.show();
    f.txtNum->setText(QStringLiteral("5"));
    enter(f.txtNum);
    EXPECT_EQ(f.dtpFecha->date(), QDate(2024, 2, 1));
    ASSERT_TRUE(f.btnEliminar->isEnabled());
    guion.responder(Respuesta::Si);
    QTest::keyClick(f.txtRazon, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(guion.mensajes.value(0).texto, QStringLiteral("¿Desea eliminar la nota de crédito\rNo. 5"));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM NotasCredito WHERE Tipo = 2")), 0);
    EXPECT_EQ(dinero(QStringLiteral("SELECT Liquidado FROM NotasCredito WHERE IdDoc = ?"), {saldo}), D("0"));
    EXPECT_EQ(contar("MovNtCredito"), 0);
    EXPECT_EQ(texto(QStringLiteral("SELECT Tablas || '|' || Descripcion FROM Movimientos WHERE IdMov <> ?"), {idMov}),
              QStringLiteral("12|Eliminación de nota de credito No.5 del Cliente Ana López"));
}

// The chooser other screens call: the caller's amount, reason and lines shown fixed, the user
// picks client and number, nothing is written; the caller's posting then stores the note under
// its own movement with no '27' row. A cancelled choice answers false.
TEST_P(NotasClientes, ElegidaEnSegundoPlanoYGuardadaPorElLlamador)
{
    RegistrarPantallasCuentas();
    lista({{16, {2, QStringLiteral("Ana López")}}});
    prueba::DialogosGuion guion;
    guion.alAbrir([](QDialog& d) {
        auto* f = dynamic_cast<frmNotaCreditoC*>(&d);
        if (!f) return int(QDialog::Rejected);
        EXPECT_FALSE(f->txtMonto->isEnabled());
        EXPECT_EQ(f->txtMonto->text(), QStringLiteral("25.00"));
        EXPECT_TRUE(f->txtRazon->isReadOnly());
        EXPECT_EQ(f->mshDescripcion->rowCount(), 2);
        EXPECT_EQ(f->mshDescripcion->item(1, 1)->text(), QStringLiteral("Sal"));
        EXPECT_FALSE(f->btnEliminar->isVisible());
        f->txtNum->setText(QStringLiteral("70"));
        enter(f->txtNum); // no look-up in background use: the focus moves on
        EXPECT_EQ(f->focusWidget(), f->txtCliente);
        enter(f->txtCliente);
        QTest::keyClick(f, Qt::Key_F10);
        return f->result();
    });
    NotaCreditoElegida n;
    n.detalle = QStringLiteral("2~Azúcar~22.00;1~Sal~3.00;");
    ASSERT_TRUE(ElegirNotaCredito(2, QStringLiteral("25.00"), QStringLiteral("Devolución de Mercadería"), n));
    EXPECT_EQ(n.id, 2);
    EXPECT_EQ(n.nombre, QStringLiteral("Ana López"));
    EXPECT_EQ(n.nDoc, 70);
    EXPECT_EQ(contar("NotasCredito") + contar("Movimientos"), 0);

    Transaccion t;
    const int idMov = posteo::RegistrarMovimiento(QStringLiteral("4"), QStringLiteral("Ingreso a Bodega por devolución"));
    notas::GuardarNotaCredito(idMov, {2, n.id, n.nDoc, D("25"), QStringLiteral("Devolución de Mercadería"), n.detalle});
    t.confirmar();
    EXPECT_EQ(texto(QStringLiteral("SELECT Valor1 FROM NotasCredito WHERE IdMov = ? AND NDoc = 70"), {idMov}), n.detalle);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Tablas = '27'")), 0);

    // Cancelled with Ctrl+Z: no note, nothing written.
    guion.alAbrir([](QDialog& d) {
        QTest::keyClick(&d, Qt::Key_Z, Qt::ControlModifier);
        return d.result();
    });
    NotaCreditoElegida otra;
    EXPECT_FALSE(ElegirNotaCredito(2, QStringLiteral("5.00"), QStringLiteral("Anticipo"), otra));
    EXPECT_EQ(otra.id, 0);
    // Without the chooser of supplier notes the kinds stay apart: the client's never answers for it.
    RegistrarElegirNotaCredito(codigos::TiposNota::Proveedor, {});
    guion.responder(Respuesta::Aceptar);
    EXPECT_FALSE(ElegirNotaCredito(1, QStringLiteral("5.00"), QStringLiteral("x"), otra));
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("El diálogo de notas de crédito no está disponible."));
}

// A client advance on the cash screen takes its note through the chooser and stores it under
// the cash movement.
TEST_P(NotasClientes, AnticipoEnCajaConLaNotaElegida)
{
    EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (1, 'Sala', 0, 1)"));
    prueba::ops::caja(1, QStringLiteral("Caja 1"), 0);
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (20, 57, 'Recibo', 5, 0)"));
    RegistrarPantallasCuentas();
    lista({{16, {3, QStringLiteral("Luis Paz")}}});
    prueba::DialogosGuion guion;
    guion.alAbrir([](QDialog& d) {
        auto* f = dynamic_cast<frmNotaCreditoC*>(&d);
        if (!f) return int(QDialog::Rejected);
        enter(f->txtCliente);
        QTest::keyClick(f, Qt::Key_F10);
        return f->result();
    });
    frmMovCaja m;
    m.show();
    m.cmbSeleccion->setCurrentIndex(m.cmbSeleccion->findText(QStringLiteral("Ingreso")));
    m.cmbTipoMov->setCurrentIndex(1);
    m.txtEfectivo->setText(QStringLiteral("10"));
    QTest::mouseClick(m.btnCliente, Qt::LeftButton);
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(&m, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("Movimiento guardado: Recibo No. 57 por Q 10.00."));
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT NotasCredito.Id, NotasCredito.NDoc, NotasCredito.Razon, Movimientos.Tablas FROM NotasCredito "
                                             "JOIN Movimientos ON Movimientos.IdMov = NotasCredito.IdMov"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("Anticipo"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("10"));
}

// A debit note: the '27' row, the note and its receivable on one movement; the look-ups by Nit
// and by code with their messages; a stored note is shown and cannot be accepted again; its
// deletion is refused, before any question, while a cheque is in collection on it.
TEST_P(NotasClientes, NotaDeDebitoEnLaPantalla)
{
    prueba::DialogosGuion guion;
    frmNotaDebitoC f;
    f.show();
    EXPECT_EQ(f.txtNum->text(), QStringLiteral("1"));
    f.txtNit->setText(QStringLiteral("999"));
    guion.responder(Respuesta::Aceptar);
    enter(f.txtNit);
    EXPECT_EQ(guion.mensajes.value(0).texto, QStringLiteral("El Nit no existe."));
    EXPECT_TRUE(f.txtNit->text().isEmpty());
    QTest::keyClick(f.txtNit, Qt::Key_F2);
    EXPECT_EQ(f.lblNit->text(), QStringLiteral("Código"));
    f.txtNit->setText(QStringLiteral("ZZ"));
    guion.responder(Respuesta::Aceptar);
    enter(f.txtNit);
    EXPECT_EQ(guion.mensajes.value(1).texto, QStringLiteral("El Código de Cliente no existe."));
    EXPECT_EQ(f.lblNit->text(), QStringLiteral("Código")); // the reset keeps the kind of look-up
    f.txtNit->setText(QStringLiteral("L3"));
    enter(f.txtNit);
    EXPECT_EQ(f.llnIdCliente, 3);
    EXPECT_EQ(f.txtCliente->text(), QStringLiteral("Luis Paz"));
    EXPECT_TRUE(f.txtNit->isReadOnly());
    f.dtpFecha->setDate(QDate(2024, 4, 9));
    f.txtMonto->selectAll();
    QTest::keyClicks(f.txtMonto, QStringLiteral("80.1"));
    QTest::keyClicks(f.txtRazon, QStringLiteral("Cheque rechazado"));
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Nota de Débito ingresada con éxito."));
    const int idMov = entero(QStringLiteral("SELECT IdMov FROM NotasDebito WHERE NDoc = 1"));
    EXPECT_EQ(texto(QStringLiteral("SELECT Tablas || '|' || Descripcion FROM Movimientos WHERE IdMov = ?"), {idMov}),
              QStringLiteral("27|Creación de Nota de Débito  No. 1"));
    EXPECT_EQ(texto(QStringLiteral("SELECT IdCliente || '|' || TipoM FROM CuentasC WHERE IdMov = ?"), {idMov}), QStringLiteral("3|1"));
    EXPECT_EQ(dinero(QStringLiteral("SELECT Saldo FROM CuentasC WHERE IdMov = ?"), {idMov}), D("80.1"));
    EXPECT_EQ(LeerFecha(ValorSql(QStringLiteral("SELECT Fecha FROM CuentasC WHERE IdMov = ?"), {idMov})), QDate(2024, 4, 9));
    EXPECT_EQ(LeerFecha(ValorSql(QStringLiteral("SELECT FechaV FROM CuentasC WHERE IdMov = ?"), {idMov})), FechaVacia());
    EXPECT_EQ(contar("Movimientos"), 1);

    // Shown again by number: F10 and the menu's "Aceptar" do nothing.
    const int idCuenta = entero(QStringLiteral("SELECT IdCuenta FROM CuentasC WHERE IdMov = ?"), {idMov});
    prueba::ops::abono(QStringLiteral("AbonosC"), 900, idCuenta, D("80.1"), D("0"), codigos::EstadosAbonoCliente::EnCobro, 9);
    f.txtNum->setText(QStringLiteral("1"));
    enter(f.txtNum);
    EXPECT_FALSE(f.btnAceptar->isEnabled());
    EXPECT_EQ(f.txtLiquidado->text(), QStringLiteral("0.00"));
    guion.alAbrir([](QDialog& d) {
        auto& m = static_cast<frmMenu&>(d);
        EXPECT_EQ(m.cantidadOpciones(), 4); // "Aceptar", "Cancelar", "Eliminar", "Salir"
        QTest::mouseClick(m.optOpcion(0), Qt::LeftButton);
        return d.result();
    });
    QTest::keyClick(&f, Qt::Key_Escape);
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(contar("Movimientos"), 1);
    // Refused before any question.
    const qsizetype vistos = guion.mensajes.size();
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(guion.mensajes.size(), vistos + 1);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("La Nota de Débito ya ha sido Abonado\rElimine Antes los Abonos"));
    EXPECT_EQ(guion.mensajes.last().titulo, QStringLiteral("IMPOSIBLE ELIMINAR"));
    EXPECT_EQ(contar("NotasDebito") + contar("CuentasC"), 2);
}

// A route settlement writes a note per client under one movement: deleting one note takes only
// its own charge, not the other clients'.
TEST_P(NotasClientes, EliminarUnaNotaDejaLasDemasDelMovimiento)
{
    const QDate dia(2024, 4, 9);
    notas::GuardarNotaDebito(77, {codigos::TiposNota::Cliente, 2, 5, D("30"), QStringLiteral("Crédito a mano"), dia});
    notas::GuardarNotaDebito(77, {codigos::TiposNota::Cliente, 3, 6, D("45.5"), QStringLiteral("Crédito a mano"), dia});
    const int idDoc = entero(QStringLiteral("SELECT IdDoc FROM NotasDebito WHERE NDoc = 5"));
    notas::EliminarNotaDebito(idDoc, QStringLiteral("Eliminación de nota de Debito No.5"));
    EXPECT_EQ(texto(QStringLiteral("SELECT IdCliente || '|' || CAST(ROUND(Saldo, 2) AS VARCHAR(20)) FROM CuentasC WHERE IdMov = 77")),
              texto(QStringLiteral("SELECT '3|' || CAST(ROUND(45.5, 2) AS VARCHAR(20))")));
    EXPECT_EQ(contar("CuentasC"), 1);
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM NotasDebito")), 6);
}

// The receivables screen's charge: the client given and locked, the form saves and hides.
TEST_P(NotasClientes, CargoDesdeCuentasPorCobrar)
{
    prueba::DialogosGuion guion;
    guion.alAbrir([](QDialog& d) {
        auto* f = dynamic_cast<frmNotaDebitoC*>(&d);
        if (!f) return int(QDialog::Rejected);
        EXPECT_TRUE(f->txtCliente->isReadOnly());
        EXPECT_FALSE(f->txtNit->isVisibleTo(f));
        EXPECT_EQ(f->txtRazon->text(), QStringLiteral("Intereses por mora"));
        f->txtMonto->setText(QStringLiteral("12.5"));
        QTest::keyClick(f, Qt::Key_F10);
        EXPECT_FALSE(f->isVisible());
        return f->result();
    });
    EXPECT_TRUE(CargarNotaDebitoCliente(2, QStringLiteral("Ana López"), QStringLiteral("Intereses por mora")));
    EXPECT_EQ(texto(QStringLiteral("SELECT NotasDebito.Id || '|' || CuentasC.IdCliente || '|' || NotasDebito.Razon FROM NotasDebito "
                                   "JOIN CuentasC ON CuentasC.IdMov = NotasDebito.IdMov")),
              QStringLiteral("2|2|Intereses por mora"));
    EXPECT_TRUE(guion.mensajes.isEmpty());
}

// The start-up's form capture reads the three screens' tags: every tag is well formed.
TEST_P(NotasClientes, LaCapturaLeeLasEtiquetas)
{
    frmClientes c;
    frmNotaCreditoC nc;
    frmNotaDebitoC nd;
    for (QWidget* w : std::initializer_list<QWidget*>{&c, &nc, &nd}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_NO_THROW(RegistrarFormulario(w));
    }
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Forms")), 3);
}

/// A layout of one element bound to the control `control` under the caption `titulo`.
QString plantillaDe(const QString& carpeta, const QString& nombre, const QString& titulo, const QString& control)
{
    plantilla::Plantilla p;
    p.encabezado = plantilla::CrearLinea({QStringLiteral("800"), QStringLiteral("400")});
    p.elementos.push_back(plantilla::CrearLinea(
        {titulo, QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("Arial"), QStringLiteral("10"), QString(), QString(), QString(),
         QStringLiteral("0001")},
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"), control, QString(), QString(),
         QString(), QStringLiteral("200")}));
    const QString ruta = carpeta + QLatin1Char('/') + nombre;
    EXPECT_TRUE(plantilla::Escribir(ruta, p));
    return ruta;
}

/// An item chosen with the mouse from a menu of the menu tree, open as the main window opens it.
void elegirDelMenu(const char* menu, const char* item)
{
    QMenu* m = Mnu().Menu(QString::fromLatin1(menu));
    ASSERT_NE(m, nullptr);
    m->popup(QPoint(0, 0));
    QAction* a = Mnu().Entrada(QString::fromLatin1(item));
    ASSERT_TRUE(a && a->isVisible());
    const QPoint punto = m->actionGeometry(a).center();
    ASSERT_NE(m->windowHandle(), nullptr);
    QTest::mouseMove(m->windowHandle(), punto);
    QTest::mouseClick(m->windowHandle(), Qt::LeftButton, {}, punto);
}

// A day at the desk, from the menu: a new client begun from the code field with a type that
// proposes its code and a custom field, found again by tax number and its card exported; a
// credit note for him printed after its save; a debit note whose receivable the receivables
// view lists; both notes deleted again.
TEST_P(NotasClientes, DeExtremoAExtremo)
{
    EjecutarSql(QStringLiteral("INSERT INTO TipoClientes (IdTipoC, Cliente, Estado, NCodigo) VALUES (5, 'Mayorista', 1, 0)"));
    EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Nit, Estado, Codigo) VALUES (4, 5, 'Otro', '', '1', 1, '30')"));
    InstalarRenderizadorPlantilla();
    QTemporaryDir dir;
    const QString ficha = plantillaDe(dir.path(), QStringLiteral("ficha.qib"), QStringLiteral("Nit"), QStringLiteral("txtNit"));
    const QString nc = plantillaDe(dir.path(), QStringLiteral("nota.qib"), QStringLiteral("NDoc"), QStringLiteral("txtNum"));
    const QString pdf = dir.filePath(QStringLiteral("nota.pdf"));
    GuardarRegistro(QStringLiteral("Quib"), nc, 3, QStringLiteral("Notas de Crédito"));
    GuardarRegistro(QStringLiteral("Printer"), pdf, 3, QStringLiteral("Notas de Crédito"));
    RegistrarPantallasCuentas();
    prueba::DialogosGuion guion;

    // "Clientes": Enter on the empty code, not the final consumer, a new client.
    elegirDelMenu("mnuCatalogos", "sbmCtCl");
    frmClientes* c = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* x = qobject_cast<frmClientes*>(w); x && x->isVisible()) c = x;
    ASSERT_NE(c, nullptr);
    guion.responder(Respuesta::No).responder(Respuesta::Si);
    enter(c->txtCodigo);
    ASSERT_TRUE(c->Nuevo());
    QTest::keyClicks(c->txtNit, QStringLiteral("77-1"));
    QTest::keyClicks(c->txtNombres, QStringLiteral("Tienda Sol"));
    lista({{34, {5, QStringLiteral("Mayorista")}}});
    c->txtTipoC->setFocus();
    enter(c->txtTipoC);
    EXPECT_EQ(c->txtCodigo->text(), QStringLiteral("31"));
    QTest::mouseClick(c->lblDatosC[1], Qt::LeftButton);
    QTest::keyClick(c->dgrCampos, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    c->rsCampos->item(0, ModeloCamposCliente::Campo)->setText(QStringLiteral("ruta"));
    c->rsCampos->item(0, ModeloCamposCliente::Valor)->setText(QStringLiteral("Norte"));
    QTest::keyClick(c, Qt::Key_F10);
    const int idCliente = entero(QStringLiteral("SELECT IdCliente FROM Clientes WHERE Nit = '77-1'"));
    ASSERT_GT(idCliente, 4);
    EXPECT_EQ(texto(QStringLiteral("SELECT Codigo FROM Clientes WHERE IdCliente = ?"), {idCliente}), QStringLiteral("31"));
    EXPECT_EQ(texto(QStringLiteral("SELECT Dato FROM VWCampos WHERE Descrip = 'RUTA' AND IdIdentidad = ?"), {idCliente}), QStringLiteral("Norte"));

    c->txtNit->setText(QStringLiteral("77-1"));
    enter(c->txtNit);
    ASSERT_EQ(c->IdCliente(), idCliente);
    // The card: the first press chooses layout and printer, the next exports the picture.
    guion.alAbrir([&](QDialog& d) {
        static_cast<QFileDialog&>(d).selectFile(ficha);
        return int(QDialog::Accepted);
    });
    guion.alAbrir([](QDialog&) { return int(QDialog::Accepted); });
    QTest::mouseClick(c->btnPrint, Qt::LeftButton);
    const QString jpg = dir.filePath(QStringLiteral("Clientes.jpg"));
    guion.alAbrir([&](QDialog& d) {
        static_cast<QFileDialog&>(d).selectFile(jpg);
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(c->btnPrint, Qt::LeftButton);
    EXPECT_GT(QFileInfo(jpg).size(), 0);
    EXPECT_EQ(LeerRegistro(QStringLiteral("Quib"), 3, QStringLiteral("Clientes")), ficha);

    // "Notas de Crédito": a note for him, printed once it is stored, then deleted.
    lista({{16, {idCliente, QStringLiteral("Tienda Sol ")}}});
    guion.alAbrir([&](QDialog& d) {
        auto* f = dynamic_cast<frmNotaCreditoC*>(&d);
        if (!f) return int(QDialog::Rejected);
        const QString numero = f->txtNum->text();
        enter(f->txtCliente);
        f->txtMonto->setText(QStringLiteral("150.25"));
        QTest::keyClicks(f->txtRazon, QStringLiteral("Bonificacion"));
        guion.responder(Respuesta::Aceptar);
        QTest::keyClick(f, Qt::Key_F10);
        f->txtNum->setText(numero);
        enter(f->txtNum);
        QTest::mouseClick(f->btnPrint, Qt::LeftButton);
        EXPECT_GT(QFileInfo(pdf).size(), 0);
        guion.responder(Respuesta::Si);
        QTest::keyClick(f, Qt::Key_D, Qt::ControlModifier);
        f->close();
        return int(QDialog::Rejected);
    });
    elegirDelMenu("mnuCfCl", "sbmClNC");
    EXPECT_EQ(contar("NotasCredito"), 0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Tablas = '12'")), 1);

    // "Notas de Débito": a charge the receivables view lists, then deleted.
    guion.alAbrir([&](QDialog& d) {
        auto* f = dynamic_cast<frmNotaDebitoC*>(&d);
        if (!f) return int(QDialog::Rejected);
        f->txtNit->setText(QStringLiteral("77-1"));
        enter(f->txtNit);
        f->txtMonto->setText(QStringLiteral("80"));
        QTest::keyClicks(f->txtRazon, QStringLiteral("Intereses"));
        guion.responder(Respuesta::Aceptar);
        QTest::keyClick(f, Qt::Key_F10);
        EXPECT_EQ(texto(QStringLiteral("SELECT NDoc || '|' || Razon FROM VWCuentasCXNtDebito WHERE IdCliente = ?"), {idCliente}),
                  QStringLiteral("1|Intereses"));
        f->txtNum->setText(QStringLiteral("1"));
        enter(f->txtNum);
        guion.responder(Respuesta::Si);
        QTest::keyClick(f, Qt::Key_D, Qt::ControlModifier);
        f->close();
        return int(QDialog::Rejected);
    });
    elegirDelMenu("mnuCfCl", "sbmClND");
    EXPECT_EQ(contar("NotasDebito") + contar("CuentasC"), 0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Tablas = '12'")), 2);
    EXPECT_TRUE(std::none_of(guion.mensajes.begin(), guion.mensajes.end(),
                             [](const prueba::MensajeMostrado& m) { return m.titulo == QLatin1String("Error"); }));
}

ZELBO_INSTANCIAR_BD(NotasClientes);

} // namespace

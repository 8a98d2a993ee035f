// A name typed into a catalogue screen survives what the screen itself opens over it (the real
// search list and a real question window, which takes the keyboard as it does for the user) and
// a click into another of its fields, which a window manager gives the focus before the click.
// It is settled only by the user: looked up, cleared, or the screen left.

#include "ConfigPrueba.h"
#include "accounts/frmCajas.h"
#include "accounts/frmClientes.h"
#include "accounts/frmCuentas.h"
#include "config/frmMisc.h"
#include "purchasing/Proveedores.h"
#include "route/frmBodPVenta.h"
#include "route/frmComisiones.h"
#include "route/frmVendedores.h"
#include "search/Busqueda.h"
#include "search/frmLista.h"
#include "support/MensajesEnVentana.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <memory>
#include <vector>

using namespace zelbo;

namespace {

class NombresTecleados : public prueba::PruebaConfig {
protected:
    void SetUp() override
    {
        PruebaConfig::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        blRuteros = true;
        sql(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (1, 'Sala Central', 2, 1)"));
        sql(QStringLiteral("INSERT INTO Emisores (IdEmisor, Emisor, TipoE) VALUES (1, 'Banco Uno', 1)"));
        lista::RegistrarBusquedas();
    }

    /// The next search list answered with `tecla` on what the user typed, as he does.
    static void enLaLista(prueba::DialogosGuion& g, Qt::Key tecla)
    {
        g.alAbrir([tecla](QDialog& d) {
            QTest::keyClick(static_cast<frmLista&>(d).lista(), tecla);
            return d.result();
        });
    }
    static int cuantos(const char* sql, const QString& nombre) { return ValorSql(QLatin1String(sql), {nombre}).toInt(); }
};

struct Pantalla {
    const char* nombre;
    std::function<QWidget*()> abrir;
    const char* caja;
    const char* pregunta; ///< %1 is the name, %2 the surname typed so far
    const char* guardados; ///< rows of the name, bound as its one value
    std::function<void(QWidget&)> completar; ///< what the screen needs besides the name
    std::vector<const char*> otros; ///< fields of the screen a click may leave the name for
    std::function<void(QWidget&)> preparar = {};
};

enum class Modo { Enter, Aceptar, EscEnLista };

template <class W> W* hijo(QWidget& w, const char* nombre) { return w.findChild<W*>(QLatin1String(nombre)); }

const Pantalla kPantallas[] = {
    {"Proveedores", [] { return new compras::frmProveedores; }, "txtProveedor", "No existe el proveedor\r%1\r¿Desea crearlo?",
     "SELECT COUNT(*) FROM Proveedores WHERE Proveedor = ?", {}, {"txtDireccion", "txtTelefono"}},
    {"Vendedores", [] { return new ruta::frmVendedores; }, "txtNombres", "No existe el Vendedor\r%1 %2\r¿Desea crearlo?",
     "SELECT COUNT(*) FROM Vendedores WHERE Nombres = ?",
     [](QWidget& d) { QTest::keyClicks(hijo<QLineEdit>(d, "txtApellidos"), QStringLiteral("Ruiz")); },
     {"txtCodigo", "txtRuta", "txtApellidos"}},
    {"Cajas", [] { return new frmCajas; }, "txtCaja", "No existe la Caja\r%1\r¿Desea crearla?", "SELECT COUNT(*) FROM Cajas WHERE Caja = ?",
     {}, {"chkPrinter"}},
    {"Bodegas", [] { return new ruta::frmBodPVenta; }, "txtNombre", "No existe la Sala de Venta\r%1\r¿Desea crearla?",
     "SELECT COUNT(*) FROM PVentas WHERE PVenta = ?", {}, {"chkHabil"}},
    {"Clientes", [] { return new frmClientes; }, "txtNombres", "No existe el cliente\r%1 %2\r¿Desea crearlo?",
     "SELECT COUNT(*) FROM Clientes WHERE Nombres = ?", {}, {"txtApellidos", "txtDireccion"}},
    {"Documentos", [] { return new config::frmMisc; }, "txtDescripcion", "No existe el Registro\r%1\r¿Desea crearlo?", "SELECT COUNT(*) FROM DocumentosRg WHERE Documento = ?", {},
     {"chkAuto"},
     [](QWidget& d) {
         auto& f = static_cast<config::frmMisc&>(d);
         for (int i = 0; i < 9 && f.catalogo() != 5; ++i) QTest::keyClick(&f, Qt::Key_F2);
         ASSERT_EQ(f.catalogo(), 5);
     }},
    {"Comisiones", [] { return new ruta::frmComisiones(true); }, "txtComision", "No existe la Comisión\r%1\r¿Desea crearla?",
     "SELECT COUNT(*) FROM Comisiones WHERE Descrip = ?", {}, {"dgrComisiones"}},
    {"Cuentas", [] { return new frmCuentas; }, "txtCuenta", "No existe la cuenta\r\n%1\r\n¿Desea crearla?",
     "SELECT COUNT(*) FROM Cuentas WHERE Nombre = ?",
     [](QWidget& d) {
         auto* emisor = hijo<QComboBox>(d, "dcbEmisor");
         emisor->setCurrentIndex(emisor->findText(QStringLiteral("Banco Uno")));
         QTest::keyClicks(hijo<QLineEdit>(d, "txtNum"), QStringLiteral("12-345"));
     },
     {"txtNum", "txtDescripcion"}},
};

/// A click as a window manager delivers it: the clicked control takes the focus first. A check
/// box stretched by its layout is clicked on its box, as the user aims.
void clic(QWidget* w)
{
    ASSERT_TRUE(w);
    if (w->focusPolicy() & Qt::ClickFocus) w->setFocus(Qt::MouseFocusReason);
    QPoint donde = w->rect().center();
    if (auto* marca = qobject_cast<QCheckBox*>(w)) {
        QStyleOptionButton o;
        o.initFrom(marca);
        donde = marca->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &o, marca).center();
    }
    QTest::mouseClick(w, Qt::LeftButton, {}, donde);
}

std::unique_ptr<QWidget> mostrar(const Pantalla& p)
{
    std::unique_ptr<QWidget> w(p.abrir());
    w->show();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
    if (p.preparar) p.preparar(*w);
    return w;
}

QStringList esperadas(QWidget& w, const Pantalla& p, const QString& nombre)
{
    QString pregunta = QString::fromUtf8(p.pregunta).arg(nombre);
    if (auto* apellidos = hijo<QLineEdit>(w, "txtApellidos")) pregunta = pregunta.arg(apellidos->text());
    return {pregunta};
}

// A new name looked up with Enter or with a click on Aceptar is asked about over the name
// itself, and after "Sí" it is the one stored and the cursor has moved on from it; Esc in the list leaves the name as typed.
TEST_P(NombresTecleados, LaPreguntaYLaListaDejanElNombre)
{
    int n = 0;
    for (const Pantalla& p : kPantallas) {
        for (Modo modo : {Modo::Enter, Modo::Aceptar, Modo::EscEnLista}) {
            // What needs more than the name goes through Aceptar in the click test below.
            if (modo == Modo::Aceptar && p.completar) continue;
            SCOPED_TRACE(std::string(p.nombre) + " modo " + std::to_string(int(modo)));
            std::unique_ptr<QWidget> w = mostrar(p);
            auto* caja = hijo<QLineEdit>(*w, p.caja);
            ASSERT_TRUE(caja);
            const QString nombre = QStringLiteral("Nuevo %1").arg(++n);
            caja->setFocus();
            QTest::keyClicks(caja, nombre);
            // Each case its own script: what one leaves unanswered does not carry to the next.
            prueba::DialogosGuion g;
            enLaLista(g, modo == Modo::EscEnLista ? Qt::Key_Escape : Qt::Key_Return);
            QStringList preguntas;
            const QStringList esperado = esperadas(*w, p, nombre);
            {
                prueba::MensajesEnVentana ventana(&g);
                if (modo != Modo::EscEnLista) ventana.responder("btnSi");
                if (modo == Modo::Aceptar) clic(hijo<QPushButton>(*w, "btnAceptar"));
                else QTest::keyClick(caja, Qt::Key_Return);
                preguntas = ventana.textos;
            }
            if (modo == Modo::EscEnLista) {
                EXPECT_TRUE(preguntas.isEmpty());
                EXPECT_EQ(caja->text(), nombre);
                EXPECT_EQ(cuantos(p.guardados, nombre), 0);
                continue;
            }
            EXPECT_EQ(preguntas, esperado);
            if (modo == Modo::Enter) {
                EXPECT_EQ(caja->text(), nombre);
                // What is typed next belongs to the next field, not onto the new name.
                QWidget* siguiente = w->focusWidget();
                EXPECT_NE(siguiente, caja);
                if (auto* texto = qobject_cast<QLineEdit*>(siguiente)) {
                    QTest::keyClick(texto, Qt::Key_X);
                    if (texto != caja) QTest::keyClick(texto, Qt::Key_Backspace);
                }
                EXPECT_EQ(caja->text(), nombre);
                if (p.completar) p.completar(*w);
                QTest::keyClick(w.get(), Qt::Key_F10);
            }
            EXPECT_EQ(cuantos(p.guardados, nombre), 1);
        }
    }
}

// A click into another field of the screen, the focus moved to it first, leaves the typed
// name as it is and does what a click there does; Aceptar then looks the name up, asks about
// it and stores it.
TEST_P(NombresTecleados, UnClicEnOtroCampoDejaElNombre)
{
    int n = 0;
    for (const Pantalla& p : kPantallas) {
        SCOPED_TRACE(p.nombre);
        std::unique_ptr<QWidget> w = mostrar(p);
        auto* caja = hijo<QLineEdit>(*w, p.caja);
        ASSERT_TRUE(caja);
        const QString nombre = QStringLiteral("Tecleado %1").arg(++n);
        clic(caja);
        QTest::keyClicks(caja, nombre);
        for (const char* otro : p.otros) {
            SCOPED_TRACE(otro);
            auto* campo = hijo<QWidget>(*w, otro);
            auto* marca = qobject_cast<QCheckBox*>(campo);
            const bool antes = marca && marca->isChecked();
            clic(campo);
            EXPECT_EQ(caja->text(), nombre);
            if (marca && marca->isEnabled()) {
                EXPECT_NE(marca->isChecked(), antes);
            }
        }
        if (p.completar) p.completar(*w);
        prueba::DialogosGuion g;
        enLaLista(g, Qt::Key_Return);
        QStringList preguntas;
        const QStringList esperado = esperadas(*w, p, nombre);
        {
            prueba::MensajesEnVentana ventana(&g);
            ventana.responder("btnSi");
            clic(hijo<QPushButton>(*w, "btnAceptar"));
            preguntas = ventana.textos;
        }
        EXPECT_EQ(preguntas, esperado);
        EXPECT_EQ(cuantos(p.guardados, nombre), 1);
    }
}

// Cajas: a name typed and Aceptar clicked while the invoice range's list is open is stored with
// that range.
TEST_P(NombresTecleados, CajaConLaListaDeResolucionAbierta)
{
    sql(QStringLiteral("INSERT INTO Resoluciones (Resolucion, Fecha, Serie, Del, Al, Estado) VALUES ('R-1', '2024-01-01', 'A', 1, 500, 1)"));
    std::unique_ptr<QWidget> w = mostrar(kPantallas[2]);
    auto& f = static_cast<frmCajas&>(*w);
    QTest::mouseClick(f.chkFacturas, Qt::LeftButton);
    f.dcbResolucion->setFocus();
    QTest::keyClick(f.dcbResolucion, Qt::Key_Down);
    ASSERT_EQ(f.dcbResolucion->currentText().left(3), QStringLiteral("R-1"));
    f.txtCaja->setFocus();
    QTest::keyClicks(f.txtCaja, QStringLiteral("Caja Norte"));
    f.dcbResolucion->showPopup();
    EXPECT_EQ(f.txtCaja->text(), QStringLiteral("Caja Norte"));
    enLaLista(guion, Qt::Key_Return);
    {
        prueba::MensajesEnVentana ventana(&guion);
        ventana.responder("btnSi");
        QTest::mouseClick(f.btnAceptar, Qt::LeftButton);
        EXPECT_EQ(ventana.textos, QStringList{QStringLiteral("No existe la Caja\rCaja Norte\r¿Desea crearla?")});
    }
    EXPECT_EQ(prueba::FilasTexto(QStringLiteral("SELECT c.Caja, r.Resolucion FROM Cajas c JOIN Resoluciones r ON r.IdResolucion = c.IdResolucion")),
              QStringList{QStringLiteral("Caja Norte|R-1")});
}

} // namespace

ZELBO_INSTANCIAR_BD(NombresTecleados);

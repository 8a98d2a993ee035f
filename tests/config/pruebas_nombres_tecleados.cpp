// A name typed into a catalogue screen survives what the screen itself opens over it: the real
// search list and a real question window, which takes the keyboard as it does for the user.
// Only moving to another field of the screen without settling the name drops it.

#include "ConfigPrueba.h"
#include "accounts/frmCajas.h"
#include "purchasing/Proveedores.h"
#include "route/frmBodPVenta.h"
#include "route/frmVendedores.h"
#include "search/Busqueda.h"
#include "search/frmLista.h"
#include "support/MensajesEnVentana.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <memory>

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
    static int cuantos(const QString& sql, const QString& nombre) { return ValorSql(sql, {nombre}).toInt(); }
};

struct Pantalla {
    const char* nombre;
    std::function<QDialog*()> abrir;
    const char* caja;
    const char* pregunta; ///< %1 is the name
    const char* guardados; ///< rows of the name, bound as its one value
    std::function<void(QDialog&)> completar; ///< what the screen needs besides the name
};

enum class Modo { Enter, Aceptar, EscEnLista };

const Pantalla kPantallas[] = {
    {"Proveedores", [] { return new compras::frmProveedores; }, "txtProveedor", "No existe el proveedor\r%1\r¿Desea crearlo?",
     "SELECT COUNT(*) FROM Proveedores WHERE Proveedor = ?", {}},
    {"Vendedores", [] { return new ruta::frmVendedores; }, "txtNombres", "No existe el Vendedor\r%1 \r¿Desea crearlo?",
     "SELECT COUNT(*) FROM Vendedores WHERE Nombres = ?",
     [](QDialog& d) { QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("txtApellidos")), QStringLiteral("Ruiz")); }},
    {"Cajas", [] { return new frmCajas; }, "txtCaja", "No existe la Caja\r%1\r¿Desea crearla?", "SELECT COUNT(*) FROM Cajas WHERE Caja = ?",
     {}},
    {"Bodegas", [] { return new ruta::frmBodPVenta; }, "txtNombre", "No existe la Sala de Venta\r%1\r¿Desea crearla?",
     "SELECT COUNT(*) FROM PVentas WHERE PVenta = ?", {}},
};

std::unique_ptr<QDialog> mostrar(const Pantalla& p)
{
    std::unique_ptr<QDialog> w(p.abrir());
    w->show();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
    return w;
}

// A new name looked up with Enter or with a click on Aceptar is asked about over the name
// itself, and after "Sí" it is the one stored; Esc in the list leaves the name as typed.
TEST_P(NombresTecleados, LaPreguntaYLaListaDejanElNombre)
{
    int n = 0;
    for (const Pantalla& p : kPantallas) {
        for (Modo modo : {Modo::Enter, Modo::Aceptar, Modo::EscEnLista}) {
            // A seller also needs his surname, and a field left for it would drop the name.
            if (modo == Modo::Aceptar && p.completar) continue;
            SCOPED_TRACE(std::string(p.nombre) + " modo " + std::to_string(int(modo)));
            std::unique_ptr<QDialog> w = mostrar(p);
            auto* caja = w->findChild<QLineEdit*>(QLatin1String(p.caja));
            ASSERT_TRUE(caja);
            const QString nombre = QStringLiteral("Nuevo %1").arg(++n);
            caja->setFocus();
            QTest::keyClicks(caja, nombre);
            // Each case its own script: what one leaves unanswered does not carry to the next.
            prueba::DialogosGuion g;
            enLaLista(g, modo == Modo::EscEnLista ? Qt::Key_Escape : Qt::Key_Return);
            QStringList preguntas;
            {
                prueba::MensajesEnVentana ventana(&g);
                if (modo != Modo::EscEnLista) ventana.responder("btnSi");
                if (modo == Modo::Aceptar) QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnAceptar")), Qt::LeftButton);
                else QTest::keyClick(caja, Qt::Key_Return);
                preguntas = ventana.textos;
            }
            if (modo == Modo::EscEnLista) {
                EXPECT_TRUE(preguntas.isEmpty());
                EXPECT_EQ(caja->text(), nombre);
                EXPECT_EQ(cuantos(QLatin1String(p.guardados), nombre), 0);
                continue;
            }
            EXPECT_EQ(preguntas, QStringList{QString::fromUtf8(p.pregunta).arg(nombre)});
            if (modo == Modo::Enter) {
                EXPECT_EQ(caja->text(), nombre);
                if (p.completar) p.completar(*w);
                QTest::keyClick(w.get(), Qt::Key_F10);
            }
            EXPECT_EQ(cuantos(QLatin1String(p.guardados), nombre), 1);
        }
    }
}

// Cajas: a name typed and Aceptar clicked while the invoice range's list is open is stored with
// that range; a name left for another field of the screen is dropped.
TEST_P(NombresTecleados, CajaConLaListaDeResolucionAbierta)
{
    sql(QStringLiteral("INSERT INTO Resoluciones (Resolucion, Fecha, Serie, Del, Al, Estado) VALUES ('R-1', '2024-01-01', 'A', 1, 500, 1)"));
    std::unique_ptr<QDialog> w = mostrar(kPantallas[2]);
    auto& f = static_cast<frmCajas&>(*w);
    QTest::mouseClick(f.chkFacturas, Qt::LeftButton);
    f.dcbResolucion->setFocus();
    QTest::keyClick(f.dcbResolucion, Qt::Key_Down);
    ASSERT_EQ(f.dcbResolucion->currentText().left(3), QStringLiteral("R-1"));
    f.txtCaja->setFocus();
    QTest::keyClicks(f.txtCaja, QStringLiteral("Caja Uno"));
    QTest::mouseClick(f.chkPrinter, Qt::LeftButton);
    EXPECT_EQ(f.txtCaja->text(), QString());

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

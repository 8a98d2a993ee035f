/*
 * Brings up the sales screen over the sale fixture's data and drives it with simulated keys. SetUp
 * puts product 2 on sale and answers search lists from a queue the test fills. The helpers reach
 * the fields and the grid by object name, so abrir has to come before them.
 */
#include "EntradaPrueba.h"

#include "core/Preferencias.h"
#include "core/Registro.h"

using namespace zelbo;

namespace prueba {

void PantallaEntrada::SetUp()
{
    PruebaVentas::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    producto(2, QStringLiteral("Café"), 1.25);
    precio(2, 2, 0, 1.5, 1, -1, 1);
    existencia(2, 10);
    GuardarRegistro(QStringLiteral("Select"), QStringLiteral("Código"), 3, QStringLiteral("Ventas"));
    // Each opening is recorded before an answer is taken, so one with no scripted answer still
    // shows in aperturas; it gets id -1.
    RegistrarBuscarEnLista([this](quint8 tipo, const QString& texto, int& id) {
        lista.aperturas.append({tipo, texto});
        if (lista.respuestas.isEmpty()) {
            id = -1;
            return QString();
        }
        const ListaGuion::Respuesta r = lista.respuestas.takeFirst();
        id = r.id;
        for (int i = 0; i < r.extra.size() && i < lnIdsExtra.size(); ++i) lnIdsExtra[i] = r.extra[i];
        return r.texto;
    });
}

void PantallaEntrada::TearDown()
{
    // The screen goes first, while the terminal lent to it still exists. The search handler is
    // cleared because it captures this fixture.
    f.reset();
    RegistrarBuscarEnLista(nullptr);
    RegistrarBuscarCliente(nullptr);
    PruebaVentas::TearDown();
}

void PantallaEntrada::abrir()
{
    f = std::make_unique<frmVentas>();
    f->instalarTerminal(&terminal);
    f->show();
}

// combo(2, 1) writes component 51 with quantity 2 and component 52 with quantity 1; a jugo of 0
// returns before product 52 is created.
void PantallaEntrada::combo(double pan, double jugo)
{
    blDetalleCombo = true;
    producto(50, QStringLiteral("Menú"), 0, 1, 3);
    precio(50, 50, 0, 20, 1, -1, 1);
    producto(51, QStringLiteral("Pan"), 1);
    precio(51, 51, 0, 2, 1, -1, 1);
    existencia(51, 50);
    const QString fila = QStringLiteral("INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad, "
                                        "Precio, Orden) VALUES (50, 1, ?, 1, 0, ?, 0, ?)");
    sql(fila, {51, pan, 1});
    if (jugo == 0) return;
    producto(52, QStringLiteral("Jugo"), 1);
    precio(52, 52, 0, 3, 1, -1, 1);
    existencia(52, 1);
    sql(fila, {52, jugo, 2});
}

void PantallaEntrada::escribir(const char* campo, const QString& texto)
{
    QLineEdit* e = control(campo);
    e->setFocus();
    QTest::keyClicks(e, texto);
    QTest::keyClick(e, Qt::Key_Return);
}

void PantallaEntrada::teclaEnGrid(int fila, int col, Qt::Key tecla, const QString& texto)
{
    auto* g = control<QTableView>("mshVenta");
    // Callers count rows from 1, the model from 0: fila 1 is model row 0.
    g->setCurrentIndex(g->model()->index(fila - 1, col));
    g->setFocus();
    if (texto.isEmpty()) QTest::keyClick(g, tecla);
    else QTest::sendKeyEvent(QTest::Click, g, tecla, texto, Qt::NoModifier);
}

} // namespace prueba

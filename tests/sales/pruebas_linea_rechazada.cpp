// A line the sale refuses for want of stock says why when the product came to the quantity step
// through the real search list by description: a product never bought (no stock row in the
// room) and one whose stock is 0, sales without stock not allowed.

#include "EntradaPrueba.h"

#include "core/Globales.h"
#include "core/Registro.h"
#include "search/Busqueda.h"
#include "search/frmLista.h"

using namespace prueba;
using namespace zelbo;

namespace {

class LineaRechazada : public PantallaEntrada {};
ZELBO_INSTANCIAR_BD(LineaRechazada);

TEST_P(LineaRechazada, SinExistenciaPorDescripcionDiceElMotivo)
{
    blVentaSinExist = false;
    producto(7, QStringLiteral("Nuevo sin fila"), 1);
    precio(7, 7, 0, 5, 1, -1, 1);
    producto(8, QStringLiteral("Nuevo en cero"), 1);
    precio(8, 8, 0, 5, 1, -1, 1);
    existencia(8, 0);
    lista::RegistrarBusquedas();
    GuardarRegistro(QStringLiteral("Select"), QStringLiteral("Descripción"), 3, QStringLiteral("Ventas"));
    abrir();
    const struct {
        const char* tecleado;
        const char* motivo;
    } casos[] = {{"Nuevo sin", "Producto sin existencia en\rSala"}, {"Nuevo en", "No hay existencia."}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        int filas = -1;
        guion->alAbrir([&filas](QDialog& d) {
            auto& l = static_cast<frmLista&>(d);
            d.show();
            filas = l.filas();
            QTest::keyClick(l.lista(), Qt::Key_Return);
            return d.result();
        });
        control("txtProducto")->setText(QString::fromUtf8(c.tecleado));
        QTest::keyClick(control("txtProducto"), Qt::Key_Return);
        EXPECT_EQ(filas, 1);
        EXPECT_TRUE(mensajes().isEmpty());
        guion->responder(Respuesta::Aceptar);
        QTest::keyClick(control("txtCantidadP"), Qt::Key_Return);
        EXPECT_EQ(mensajes(), QStringList{QString::fromUtf8(c.motivo)});
        EXPECT_EQ(lineas(), 0);
    }
}

} // namespace

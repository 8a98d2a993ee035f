#pragma once
// The sales screen driven by keys: a product on sale, a scripted search list and the screen.

#include "VentasPrueba.h"

#include "sales/frmVentas.h"
#include "ui/EntradasDialogo.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <functional>

namespace prueba {

/// A search list answered by the test: the kind and text it was opened with are recorded.
struct ListaGuion {
    struct Apertura {
        int tipo;
        QString texto;
    };
    QList<Apertura> aperturas;
    /// Answers of the next lists: id, extra columns, text returned.
    struct Respuesta {
        int id;
        QList<int> extra;
        QString texto;
    };
    QList<Respuesta> respuestas;
};

class PantallaEntrada : public PruebaVentas {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Opens the screen (after the test set its preferences and settings).
    void abrir();
    template <typename T = QLineEdit>
    T* control(const char* nombre)
    {
        T* w = f->findChild<T*>(QString::fromLatin1(nombre));
        EXPECT_NE(w, nullptr) << nombre;
        return w;
    }
    /// A product with its predetermined price and its stock at the room.
    void articulo(int id, const QString& nombre, double costo, double precio, double stock)
    {
        producto(id, nombre, costo);
        PruebaVentas::precio(id, id, 0, precio, 1, -1, 1);
        existencia(id, stock);
    }
    /// Combo 50 "Menú" at 20.00 with `pan` units of bread (51, 2.00, 50 in stock) and, when
    /// given, `jugo` units of juice (52, 3.00, 1 in stock).
    void combo(double pan, double jugo = 0);
    /// Types a text and Enter into a field.
    void escribir(const char* campo, const QString& texto);
    /// Sets the pending item's quantity and presses Enter in its box.
    void cantidad(const QString& valor)
    {
        control("txtCantidadP")->setText(valor);
        QTest::keyClick(control("txtCantidadP"), Qt::Key_Return);
    }
    /// Puts the grid's cursor on a cell and types a key there.
    void teclaEnGrid(int fila, int col, Qt::Key tecla, const QString& texto = QString());
    QString grid(int fila, int col) const { return f->venta().texto(fila, col); }
    int lineas() const { return f->venta().tieneLineas() ? f->venta().filas() - 1 : 0; }

    ListaGuion lista;
    TerminalGrabadora terminal;
    std::unique_ptr<zelbo::frmVentas> f;
};

} // namespace prueba

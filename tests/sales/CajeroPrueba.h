#pragma once
// Fixture of the cash-desk and reprint tests: the whole schema, two points of sale, a register,
// a numbered document, a client and a few items, waiting sales written as the sales screen
// leaves them, station notices on 127.0.0.1 and scripted dialogs.

#include "core/Dinero.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

namespace prueba {

class PruebaCajero : public PruebaEsquema {
protected:
    void SetUp() override;
    void TearDown() override;

    struct Linea {
        int idProSer = 1;
        double cantidad = 1;
        const char* monto = "0";
        int idDerivado = 0;
        int idTipo = 1;
    };
    struct Venta {
        int idCliente = 2;
        std::vector<Linea> lineas;
        const char* descuento = "0";
        int idPVenta = 1;
        int estado = 3;
        int idDocRg = 1;
        qint64 nDoc = 0;
        QDate fecha = QDate::currentDate();
        QString notas;
    };
    /// Writes a sale with its movement, lines and stock movement; returns its IdVenta.
    static int venta(const Venta& v);
    static void sql(const QString& s, const QVariantList& v = {});
    static zelbo::Dinero D(const char* t) { return zelbo::Dinero::desdeTexto(QString::fromLatin1(t)); }
    /// Texts of the messages shown so far (and forgets them).
    QStringList mensajes();

    std::unique_ptr<DialogosGuion> guion;
};

} // namespace prueba

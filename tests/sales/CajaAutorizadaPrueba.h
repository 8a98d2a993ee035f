#pragma once
// A new database set up as a station with a register that issues authorised invoices: what the
// whole-program tests of the terminal share.

#include "core/Conexion.h"
#include "sales/frmVentas.h"
#include "shell/ProgramaPrueba.h"
#include "shell/frmPrincipal.h"
#include "ui/frmMenu.h"

#include <QApplication>
#include <QPushButton>
#include <functional>

namespace prueba {

/// The terminal preference, register 1 with a range on its invoice (document 2, next number 41),
/// then a new session that reads them. The station's settings name register 1 and document 2.
inline void CajaConFacturaAutorizada(const QStringList& otrasFilas = {})
{
    QStringList filas{
        QStringLiteral("INSERT INTO Preferencias (Propiedad, Valor) VALUES ('EquipoAutorizado', '1')"),
        QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (1, 'Sala', 2, 1)"),
        QStringLiteral("INSERT INTO Resoluciones (IdResolucion, Resolucion, Fecha, Serie, Del, Al, Estado) "
                       "VALUES (3, '2026-77', '2026-01-15', 'A', 1, 1000, 1)"),
        QStringLiteral("DELETE FROM DocumentosRg WHERE IdDocRg = 2"),
        QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (2, 41, 'Factura', 2, 0)"),
        QStringLiteral("INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado, IdResolucion, DocVenta) "
                       "VALUES (1, 1, 'Caja 1', 0, 1, 3, 2)"),
    };
    for (const QString& s : filas + otrasFilas) zelbo::EjecutarSql(s);
    ElegirDelMenu(zelbo::Principal()->btnSistema, "mnuSistema", "subCerrar");
    Entrar(QStringLiteral("Administrador"), QStringLiteral("Maestra1"));
}

inline zelbo::frmVentas* VentanaDeVentas()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<zelbo::frmVentas*>(w); v && v->isVisible()) return v;
    return nullptr;
}

/// Chooses the option of the terminal's menu that carries the number `opcion`; `vistas` gets
/// the captions offered.
inline std::function<int(QDialog&)> OpcionDelMenu(int numero, QStringList* vistas = nullptr)
{
    return [numero, vistas](QDialog& d) {
        auto& m = static_cast<zelbo::frmMenu&>(d);
        for (int i = 0; i < m.cantidadOpciones(); ++i) {
            if (vistas) *vistas << m.optOpcion(i)->text();
            if (m.optOpcion(i)->property("Tag").toInt() == numero) m.seleccionar(i);
        }
        m.Cancelo = false;
        return 0;
    };
}

} // namespace prueba

#include "core/Conexion.h"
#include "core/Credito.h"
#include "core/EntradasDialogo.h"
#include "core/Globales.h"
#include "core/Imagenes.h"
#include "core/Preferencias.h"
#include "schema/Esquema.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"

#include <QImage>
#include <QMap>

using namespace zelbo;

namespace {

// Views that read a table go with it on PostgreSQL.
void borrarTabla(const QString& tabla)
{
    EjecutarSql(QStringLiteral("DROP TABLE ") + tabla + (MotorActual() == Motor::PostgreSQL ? QStringLiteral(" CASCADE") : QString()));
}

class Preferencias : public prueba::PruebaEsquema {
protected:
    void TearDown() override
    {
        PreferenciasPorOmision();
        PruebaEsquema::TearDown();
    }
    void guardar(const QMap<QString, QVariant>& filas)
    {
        EjecutarSql(QStringLiteral("DELETE FROM Preferencias"));
        for (auto it = filas.begin(); it != filas.end(); ++it)
            EjecutarSql(QStringLiteral("INSERT INTO Preferencias (Propiedad, Valor, Tipo) VALUES (?, ?, 1)"), {it.key(), it.value()});
    }
    QMap<QString, bool> ocultos()
    {
        QMap<QString, bool> r;
        AplicarPreferenciasMenu([&](const QString& item, bool visible) { r.insert(item, visible); });
        return r;
    }
};

TEST_P(Preferencias, TablaVaciaDaLosValoresPorOmision)
{
    guardar({});
    blCajaVentas = true; // left from an earlier session
    CargarPreferencias();
    EXPECT_FALSE(blCajaVentas);
    EXPECT_FALSE(blRuteros);
    EXPECT_TRUE(blFacturarVendedor);
    EXPECT_TRUE(blDocsEnCobro);
    EXPECT_TRUE(cyImpuestoVentas.esCero());
    EXPECT_EQ(stDescripFamilias, QStringLiteral("Familia"));
    EXPECT_EQ(stDescripMarcas, QStringLiteral("Marca"));
    EXPECT_EQ(stFormatoPrecio, QStringLiteral("0.00"));
    EXPECT_EQ(stFormatoPorcentaje, QStringLiteral("0.00"));
    EXPECT_EQ(stTituloVendedores, QStringLiteral("Vendedores"));
    // Every feature-controlled item is hidden, and the lots separator with its item.
    const auto r = ocultos();
    EXPECT_EQ(r.size(), 15);
    EXPECT_TRUE(r.contains(QStringLiteral("sbmCaja")) && r.contains(QStringLiteral("sepLts")) && r.contains(QStringLiteral("sbmDfPt")));
    for (bool visible : r) EXPECT_FALSE(visible);
}

TEST_P(Preferencias, ReglasDeLectura)
{
    guardar({{QStringLiteral("CajaVentas"), QStringLiteral("1")},
             {QStringLiteral("EquipoAutorizado"), QStringLiteral("1 ")},
             {QStringLiteral("Lotes"), QStringLiteral("-1")},
             {QStringLiteral("Ruteros"), QStringLiteral("1")},
             {QStringLiteral("FacturarVendedor"), QStringLiteral("0")},
             {QStringLiteral("DocsEnCobro"), QStringLiteral("0")},
             {QStringLiteral("ImpuestoVentas"), QStringLiteral("12.5%")},
             {QStringLiteral("CostoVentas"), QStringLiteral("12")},
             {QStringLiteral("VarianteMaxPrecio"), QStringLiteral("abc")},
             {QStringLiteral("FormatoPrecio"), QStringLiteral("#,##0.00")},
             {QStringLiteral("DescripFamilias"), QStringLiteral("   ")},
             {QStringLiteral("DescripMarcas"), QStringLiteral(" Línea")},
             {QStringLiteral("FormulaPrecio"), QVariant(QMetaType(QMetaType::QString))},
             {QStringLiteral("PuntosCP"), QStringLiteral("10,1")},
             {QStringLiteral("CodigoCosto"), QStringLiteral(" ABC ")}});
    CargarPreferencias();
    EXPECT_TRUE(blCajaVentas);
    EXPECT_FALSE(blEquipoAutorizado);
    EXPECT_FALSE(blLotes);
    EXPECT_TRUE(blFacturarVendedor);
    EXPECT_FALSE(blDocsEnCobro);
    EXPECT_EQ(cyImpuestoVentas, Dinero::desdeTexto(QStringLiteral("12.5")));
    EXPECT_EQ(cyCostoVentas, Dinero(12));
    EXPECT_TRUE(cyVarianteMaxPrecio.esCero());
    EXPECT_EQ(stFormatoPrecio, QStringLiteral("#,##0.00"));
    EXPECT_EQ(stFormatoPorcentaje, QStringLiteral("0.00"));
    EXPECT_EQ(stDescripFamilias, QStringLiteral("Familia"));
    EXPECT_EQ(stDescripMarcas, QStringLiteral(" Línea"));
    EXPECT_TRUE(stFormulaPrecio.isEmpty());
    EXPECT_EQ(stPuntosCP, QStringLiteral("10,1"));
    EXPECT_EQ(stTituloVendedores, QStringLiteral("Vendedores-Ruteros"));
    EXPECT_EQ(stCodigoCosto, QStringLiteral("ABC"));
    EXPECT_EQ(stLetrasCosto[0], QStringLiteral("A"));
    EXPECT_EQ(stLetrasCosto[2], QStringLiteral("C"));
    EXPECT_TRUE(stLetrasCosto[3].isEmpty());

    const auto r = ocultos();
    for (const char* visible : {"sbmCaja", "sbmRIVn", "sbmCtVn", "sbmOpCM", "sbmOpCV", "sbmDfPt"})
        EXPECT_FALSE(r.contains(QString::fromLatin1(visible))) << visible;
    EXPECT_TRUE(r.contains(QStringLiteral("sbmRsFc")));
    for (const auto& e : ElementosMenuPreferencias())
        if (e.item == QLatin1String("sbmCtVn")) EXPECT_EQ(e.titulo, QStringLiteral("Vendedores-Ruteros"));

    // A flag switched off since the last load is off after the next one; without the points
    // table its setting is not read.
    EjecutarSql(QStringLiteral("UPDATE Preferencias SET Valor = '0' WHERE Propiedad = 'CajaVentas'"));
    EjecutarSql(QStringLiteral("UPDATE Preferencias SET Valor = '' WHERE Propiedad = 'CodigoCosto'"));
    borrarTabla(QStringLiteral("MovPuntos"));
    CargarPreferencias();
    EXPECT_FALSE(blCajaVentas);
    EXPECT_TRUE(stPuntosCP.isEmpty());
    EXPECT_TRUE(stLetrasCosto[0].isEmpty());
    const auto r2 = ocultos();
    EXPECT_TRUE(r2.contains(QStringLiteral("sbmCaja")));
    EXPECT_TRUE(r2.contains(QStringLiteral("sbmDfPt")));
    EXPECT_TRUE(r2.contains(QStringLiteral("sbmRIVn")));
}

TEST_P(Preferencias, ErrorDeLecturaSeMuestraYQuedanLosValoresPorOmision)
{
    guardar({{QStringLiteral("CajaVentas"), QStringLiteral("1")}});
    CargarPreferencias();
    ASSERT_TRUE(blCajaVentas);
    borrarTabla(QStringLiteral("Preferencias"));
    prueba::DialogosGuion guion;
    guion.responder(Respuesta::Aceptar);
    CargarPreferencias();
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_FALSE(guion.mensajes[0].texto.isEmpty());
    EXPECT_FALSE(blCajaVentas);
    EXPECT_EQ(stFormatoPrecio, QStringLiteral("0.00"));
}

ZELBO_INSTANCIAR_BD(Preferencias);

// ---- client credit ---------------------------------------------------------------------------

struct Cuenta {
    int diasAlVencimiento; ///< days from today to the due date; INT_MIN for no due date
    int saldo;
    bool chequeRechazado;
};

struct CasoCredito {
    const char* nombre;
    int estado;
    std::vector<Cuenta> cuentas;
    int rol;
    std::vector<int> respuestas;
    int autorizaciones; ///< -1 when no supervisor may be asked, else 0/1 = the answer
    bool resultado;
    std::vector<const char*> mensajes;
};

class Credito : public prueba::PruebaEsquema {
protected:
    void TearDown() override
    {
        sgIdUsuario = 0;
        RegistrarAutorizarAcceso(nullptr);
        PruebaEsquema::TearDown();
    }
};

const char* const kMora = "El cliente tiene cuenta en mora.\r\n¿Desea efectuar la venta?";
const char* const kRechazo = "El Cliente tiene Cuenta en mora \r\ndebido a cheque(s) rechazado(s).\r\n¿Desea efectuar la venta?";
const char* const kBloqueado = "Cliente bloqueado. ";
const char* const kTemporal = "El cliente tiene Crédito temporal.";
constexpr int kSinFecha = INT_MIN;

TEST_P(Credito, CasosDeLaVerificacion)
{
    const CasoCredito casos[] = {
        {"sin cuentas", 1, {}, 0, {}, -1, true, {}},
        {"saldo cero vencido", 1, {{-30, 0, false}}, 0, {}, -1, true, {}},
        {"vence hoy", 1, {{0, 100, false}}, 0, {}, -1, true, {}},
        {"sin fecha de vencimiento", 1, {{kSinFecha, 100, false}}, 0, {}, -1, true, {}},
        {"temporal y vencido", 2, {{-10, 100, false}}, 0, {Respuesta::Aceptar}, -1, true, {kTemporal}},
        {"bloqueado sin cuentas", 0, {}, 0, {Respuesta::Aceptar}, -1, false, {kBloqueado}},
        {"bloqueado y vencido, autorizado", 0, {{-1, 100, false}}, 1, {Respuesta::Si, Respuesta::Aceptar}, -1, false, {kMora, kBloqueado}},
        {"vencido ayer, no", 1, {{5, 50, false}, {-1, 100, false}}, 0, {Respuesta::No}, -1, false, {kMora}},
        {"cheque rechazado, no", 1, {{-3, 100, true}}, 0, {Respuesta::No}, -1, false, {kRechazo}},
        {"supervisor, si", 1, {{-3, 100, false}}, 1, {Respuesta::Si}, -1, true, {kMora}},
        {"usuario, si, autorizado", 1, {{-3, 100, false}}, 0, {Respuesta::Si}, 1, true, {kMora}},
        {"usuario, si, negado", 1, {{-3, 100, false}}, 0, {Respuesta::Si}, 0, false, {kMora}},
    };
    // User 1 (the administrator) is a supervisor; user 2 is not.
    EjecutarSql(QStringLiteral("INSERT INTO Usuarios (IdUsuario, IdEmpleado, Nombre, Usuario) VALUES (2, 0, 'Caja', 'caja')"));
    int id = 100, cuenta = 100, mov = 100;
    for (const CasoCredito& c : casos) {
        SCOPED_TRACE(c.nombre);
        ++id;
        EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombres, Estado, CreditoMax, NDias) VALUES (?, ?, ?, 0, 0)"),
                    {id, QString::fromUtf8(c.nombre), c.estado});
        for (const Cuenta& k : c.cuentas) {
            ++cuenta;
            const QDate vence = k.diasAlVencimiento == kSinFecha ? QDate(1900, 1, 1) : QDate::currentDate().addDays(k.diasAlVencimiento);
            EjecutarSql(QStringLiteral("INSERT INTO CuentasC (IdCuenta, IdCliente, Saldo, FechaV) VALUES (?, ?, ?, ?)"),
                        {cuenta, id, Dinero(k.saldo).aVariant(), vence});
            // Every account has a payment; the rejected ones were paid with a cheque in state 3.
            ++mov;
            EjecutarSql(QStringLiteral("INSERT INTO DocPago (IdDocPago, IdEmisor, NDoc, FechaV, Info, Estado) VALUES (?, 1, 5, ?, '', ?)"),
                        {mov, QDate::currentDate(), k.chequeRechazado ? 3 : 1});
            EjecutarSql(QStringLiteral("INSERT INTO AbonosC (IdMov, IdCuenta, Fecha, Abono, Estado) VALUES (?, ?, ?, 10, ?)"),
                        {mov, cuenta, QDate::currentDate().addDays(-40), mov});
        }
        sgIdUsuario = c.rol == 1 ? 1 : 2;
        int preguntas = 0;
        RegistrarAutorizarAcceso([&](quint8 tipo) {
            EXPECT_EQ(tipo, 1);
            ++preguntas;
            return c.autorizaciones == 1;
        });
        prueba::DialogosGuion guion;
        for (int r : c.respuestas) guion.responder(r);
        EXPECT_EQ(mdlPrincipal::VerificarCredito(id), c.resultado);
        QStringList vistos, esperados;
        for (const auto& m : guion.mensajes) vistos << m.texto;
        for (const char* m : c.mensajes) esperados << QString::fromUtf8(m);
        EXPECT_EQ(vistos, esperados);
        EXPECT_EQ(preguntas, c.autorizaciones < 0 ? 0 : 1);
    }
}

ZELBO_INSTANCIAR_BD(Credito);

// ---- pictures ------------------------------------------------------------------------------

class Imagenes : public prueba::PruebaEsquema {};

TEST_P(Imagenes, GuardaJpegSinReemplazar)
{
    if (!esquema::ExisteEstructura(QStringLiteral("Imagenes"))) esquema::CrearEstructura(QStringLiteral("Imagenes"));
    QImage imagen(40, 20, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    EXPECT_TRUE(mdlPrincipal::GuardarImagen(7, 3, imagen));
    EXPECT_TRUE(mdlPrincipal::GuardarImagen(7, 3, imagen));
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Imagen FROM Imagenes WHERE IdEntidad = 7 AND Tipo = 3"));
    int filas = 0;
    while (q.next()) {
        ++filas;
        const QByteArray bytes = q.value(0).toByteArray();
        EXPECT_TRUE(bytes.startsWith("\xFF\xD8"));
        EXPECT_EQ(QImage::fromData(bytes, "JPG").size(), QSize(40, 20));
    }
    EXPECT_EQ(filas, 2);

    // An error is shown as its number and description, and the picture is not stored.
    borrarTabla(QStringLiteral("Imagenes"));
    prueba::DialogosGuion guion;
    guion.responder(Respuesta::Aceptar);
    EXPECT_FALSE(mdlPrincipal::GuardarImagen(7, 3, imagen));
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_TRUE(guion.mensajes[0].texto.contains(QStringLiteral("  ")));
    EXPECT_EQ(guion.mensajes[0].estilo, Estilo::Exclamacion);
}

ZELBO_INSTANCIAR_BD(Imagenes);

} // namespace

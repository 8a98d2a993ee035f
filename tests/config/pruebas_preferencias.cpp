// The preferences screen: the rules between its boxes, what an accept writes on an empty and on
// a filled table, what the start-up loader reads back, the order in which stored flags are shown,
// the workshop's tables and the menu that follows an accept.

#include "ConfigPrueba.h"

#include "config/PropiedadesPreferencias.h"
#include "config/frmPreferencias.h"
#include "core/Conversion.h"
#include "schema/Esquema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <map>
#include <set>

using namespace prueba;
using namespace zelbo;
using namespace zelbo::config;

namespace {

std::set<int> marcadas(const EstadoBanderas& e)
{
    std::set<int> r;
    for (int i = 0; i < kNumPreferencias; ++i)
        if (e.marcada[size_t(i)]) r.insert(i);
    return r;
}
std::set<int> deshabilitadas(const EstadoBanderas& e)
{
    std::set<int> r;
    for (int i = 0; i < kNumPreferencias; ++i)
        if (!e.habilitada[size_t(i)]) r.insert(i);
    return r;
}

// Each rule after a click on its box: the boxes ticked and disabled afterwards, and the fields it
// shows or enables. Running a rule again changes nothing.
TEST(ReglasPreferencias, CadaCasillaConSusDependientes)
{
    const struct {
        const char* caso;
        std::set<int> antes;
        int clic;
        bool valor;
        std::set<int> despues;
        std::set<int> inhabiles;
    } casos[] = {
        {"vendedores marcado: dependientes desmarcados y habilitados", {8, 9}, 7, true, {7}, {}},
        {"vendedores desmarcado: dependientes fuera", {7, 8, 10}, 7, false, {}, {8, 9, 10}},
        {"colección y combo", {19, 56}, 18, true, {18}, {}},
        {"colección y combo desmarcado", {18, 19}, 18, false, {}, {19, 56}},
        {"descripción al imprimir", {41}, 40, false, {}, {41}},
        {"descuento global", {50}, 49, true, {49}, {}},
        {"lotes quita precio en ingreso", {58}, 22, true, {22}, {}},
        {"precio en ingreso quita lotes", {22}, 58, true, {58}, {}},
        {"lotes desmarcado no toca precio en ingreso", {58}, 22, false, {58}, {}},
        {"precios por tipo de cliente", {26}, 25, true, {25}, {}},
        {"precios por descripción", {25}, 26, true, {26}, {}},
        {"costo promedio desmarcado marca costo mayor", {23}, 23, false, {24}, {}},
        {"costo mayor desmarcado marca costo promedio", {24}, 24, false, {23}, {}},
        {"costo promedio marcado quita costo mayor", {24}, 23, true, {23}, {}},
        {"una casilla sin regla", {3}, 12, true, {3, 12}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EstadoBanderas e;
        for (int i : c.antes) e.marcada[size_t(i)] = true;
        e.marcada[size_t(c.clic)] = c.valor;
        AplicarRegla(e, c.clic);
        EXPECT_EQ(marcadas(e), c.despues);
        EXPECT_EQ(deshabilitadas(e), c.inhabiles);
        const EstadoBanderas una = e;
        AplicarRegla(e, c.clic);
        EXPECT_EQ(marcadas(e), marcadas(una));
    }
    EstadoBanderas e;
    for (int i : {37, 45, 47}) {
        e.marcada[size_t(i)] = true;
        AplicarRegla(e, i);
    }
    EXPECT_TRUE(e.docCajaVisible && e.etiquetaNSerieHabilitada && e.maxDescuentoHabilitado);
    e.marcada[37] = false;
    AplicarRegla(e, 37);
    EXPECT_FALSE(e.docCajaVisible);
}

class Preferencias : public PruebaConfig {
protected:
    /// The stored rows as "Propiedad|Valor|Tipo", texts as they are.
    static QStringList tabla()
    {
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Propiedad, Valor, Tipo FROM Preferencias ORDER BY Propiedad"));
        QStringList r;
        while (q.next()) r << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|') + q.value(2).toString();
        return r;
    }
    static QString valor(const char* propiedad)
    {
        return ValorSql(QStringLiteral("SELECT Valor FROM Preferencias WHERE Propiedad = ?"), {QString::fromLatin1(propiedad)}).toString();
    }
    static void guardada(const char* propiedad, const char* valor, int tipo)
    {
        sql(QStringLiteral("INSERT INTO Preferencias (Propiedad, Valor, Tipo) VALUES (?, ?, ?)"),
            {QString::fromLatin1(propiedad), QString::fromUtf8(valor), tipo});
    }
    static void aceptar(frmPreferencias& f) { QTest::keyClick(&f, Qt::Key_F10); }
};

// An empty table: every box unticked, the fields at their defaults, F10 does nothing until
// something changes; then all 64 rows are written with the defaults of the formulas and the tax.
// A second accept changes values only, whatever Tipo a row has.
TEST_P(Preferencias, TablaVaciaYSegundaAceptacion)
{
    frmPreferencias f;
    for (int i = 0; i < kNumPreferencias; ++i) EXPECT_FALSE(f.chkConstante[size_t(i)]->isChecked()) << i;
    EXPECT_EQ(f.txtDescripFamilias->text(), QStringLiteral("Familia"));
    EXPECT_EQ(f.txtConsignacion->text(), QStringLiteral("Consignación"));
    // The formulas the program uses are shown from the start, not only after the first accept.
    EXPECT_EQ(f.txtFormulaPrecio->text(), QStringLiteral("costo*(1+ganancia)"));
    EXPECT_EQ(f.txtFormulaGanancia->text(), QStringLiteral("precio/costo-1"));
    EXPECT_EQ(f.txtComision->text(), QStringLiteral("monto*comision"));
    EXPECT_FALSE(f.btnAceptar->isEnabled());
    aceptar(f);
    EXPECT_TRUE(tabla().isEmpty());

    f.chkConstante[1]->click();
    f.chkConstante[1]->click();
    EXPECT_TRUE(f.btnAceptar->isEnabled());
    aceptar(f);
    EXPECT_FALSE(f.btnAceptar->isEnabled());

    QStringList esperadas;
    const std::map<QString, QString> valores = {
        {QStringLiteral("Logo"), QString()},
        {QStringLiteral("ImpuestoVentas"), QStringLiteral("0")},
        {QStringLiteral("FormulaPrecio"), QStringLiteral("costo*(1+ganancia)")},
        {QStringLiteral("FormulaGanancia"), QStringLiteral("precio/costo-1")},
        {QStringLiteral("FormulaComision"), QStringLiteral("monto*comision")},
        {QStringLiteral("FormatoPrecio"), QStringLiteral("0.00")},
        {QStringLiteral("DescripFamilias"), QStringLiteral("Familia")},
        {QStringLiteral("DescripMarcas"), QStringLiteral("Marca")},
        {QStringLiteral("DocPredVenta"), QString()},
        {QStringLiteral("DocPredCaja"), QString()},
        {QStringLiteral("EtiquetaNSerie"), QStringLiteral("N/Serie")},
        {QStringLiteral("VarianteMaxPrecio"), QStringLiteral("0")},
        {QStringLiteral("EtiquetaConsignacion"), QStringLiteral("Consignación")},
        {QStringLiteral("PuntosCP"), QString()},
        {QStringLiteral("FormatoPorcentaje"), QStringLiteral("0.00")},
        {QStringLiteral("CodigoCosto"), QString()},
    };
    for (const PropiedadPreferencia& p : PropiedadesPreferencias()) {
        const QString n = QString::fromLatin1(p.nombre);
        esperadas << (p.esBandera() ? n + QStringLiteral("|0|1") : n + QLatin1Char('|') + valores.at(n) + QStringLiteral("|2"));
    }
    QStringList ordenadas = esperadas;
    std::sort(ordenadas.begin(), ordenadas.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QStringList guardadas = tabla();
    std::sort(guardadas.begin(), guardadas.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(guardadas, ordenadas);

    sql(QStringLiteral("UPDATE Preferencias SET Tipo = 5 WHERE Propiedad = 'Taller'"));
    f.chkConstante[13]->click();
    f.txtFormulaPrecio->setText(QStringLiteral("costo*2"));
    aceptar(f);
    EXPECT_EQ(tabla().size(), kNumPreferencias);
    EXPECT_EQ(filas(QStringLiteral("SELECT Valor, Tipo FROM Preferencias WHERE Propiedad IN ('Taller', 'FormulaPrecio') ORDER BY Tipo")),
              (QStringList{QStringLiteral("costo*2|2"), QStringLiteral("1|5")}));
}

/// The preference globals the screen and the loader set, as comparable text.
QStringList globales()
{
    QStringList r{stLogo, cyImpuestoVentas.aTexto(4), stFormulaPrecio, stFormulaGanancia, stFormulaComision, stFormatoPrecio,
                  stFormatoPorcentaje, stDescripFamilias, stDescripMarcas, stDocPredVenta, stDocPredCaja, stEtiquetaNSerie,
                  cyVarianteMaxPrecio.aTexto(4), stEtiquetaConsignacion, stPuntosCP, stCodigoCosto, stTituloVendedores};
    for (bool b : {blEquipoAutorizado, blVendedores, blRuteros, blComision, blTaller, blLotes, blPrecioIngreso, blCostoPromedio,
                   blCostoMayor, blCajaVentas, blDiscresionDescuento, blDescuento, blDescDistribuido, blNoDetalle})
        r << QString::number(b);
    for (const QString& l : stLetrasCosto) r << l;
    return r;
}

// Values set through the controls (the logo's path from the file dialog, apostrophe included)
// are applied at once and read back alike by the start-up loader; the cost letters follow the
// code, and an empty code leaves them.
TEST_P(Preferencias, ElCargadorLeeLoQueLaPantallaEscribe)
{
    sql(QStringLiteral("DELETE FROM DocumentosRg WHERE IdDocRg = 2")); // the new database's own document 2 makes way
    sql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (2, 0, 'Factura', 2, 1), "
                       "(3, 0, 'Compra local', 1, 1), (4, 0, 'Cotización', 12, 1)"));
    const QString logo = carpeta() + QStringLiteral("/logo d'or.jpg");
    QFile(logo).open(QIODevice::WriteOnly);
    frmPreferencias f;
    QStringList documentos;
    for (int i = 0; i < f.dcbDocRg->count(); ++i) documentos << f.dcbDocRg->itemText(i);
    // The new database's "Venta" is the cash desk's own document (type 0), not a sales one.
    EXPECT_EQ(documentos, (QStringList{QStringLiteral("(Ninguno)"), QStringLiteral("Cotización"), QStringLiteral("Factura")}));

    guion.alAbrir([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("dlgUno"));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Logotipo"));
        static_cast<QFileDialog&>(d).selectFile(logo);
        return int(QDialog::Accepted);
    });
    f.btnLogo->click();
    EXPECT_EQ(f.txtLogo->text(), logo);
    for (int i : {1, 7, 8, 13, 22, 23, 37, 47, 49, 50, 63}) f.chkConstante[size_t(i)]->click();
    f.txtImpuesto->setValue(12.5);
    f.txtMax->setValue(7.25);
    f.txtCodigoCosto->setText(QStringLiteral(" ABCDEFGHIJ "));
    f.txtPuntosCP->setText(QStringLiteral("1,12"));
    f.txtDescripMarcas->setText(QStringLiteral("Línea"));
    f.dcbDocRg->setCurrentIndex(f.dcbDocRg->findText(QStringLiteral("Factura")));
    f.dcbDocRgCaja->setCurrentIndex(f.dcbDocRgCaja->findText(QStringLiteral("Cotización")));
    f.chkConstante[37]->click(); // the cash desk's document is hidden, and still saved
    EXPECT_TRUE(f.dcbDocRgCaja->isHidden());
    QTest::keyClick(&f, Qt::Key_F10);

    EXPECT_EQ(valor("Logo"), logo);
    EXPECT_EQ(valor("ImpuestoVentas"), QStringLiteral("12.5"));
    EXPECT_EQ(valor("VarianteMaxPrecio"), QStringLiteral("7.25"));
    EXPECT_EQ(valor("DocPredCaja"), QStringLiteral("Cotización"));
    EXPECT_EQ(stLogo, logo);
    EXPECT_TRUE(blRuteros && blTaller && blCostoPromedio && !blCostoMayor && blDescDistribuido);
    EXPECT_EQ(stTituloVendedores, QStringLiteral("Vendedores-Ruteros"));
    EXPECT_EQ(stDescripMarcas, QStringLiteral("Línea"));
    EXPECT_EQ(stDocPredVenta, QStringLiteral("Factura"));
    EXPECT_EQ(stLetrasCosto[0], QStringLiteral("A"));
    EXPECT_EQ(stLetrasCosto[9], QStringLiteral("J"));
    const QStringList aplicadas = globales();
    PreferenciasPorOmision();
    CargarPreferencias();
    EXPECT_EQ(globales(), aplicadas);

    f.txtCodigoCosto->clear();
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(stLetrasCosto[9], QStringLiteral("J"));
    f.txtCodigoCosto->setText(QStringLiteral("XYZ"));
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ((QStringList{stLetrasCosto[0], stLetrasCosto[2], stLetrasCosto[3], stLetrasCosto[9]}),
              (QStringList{QStringLiteral("X"), QStringLiteral("Z"), QString(), QString()}));
}

// Stored flags are shown whatever order the rows come in: a route-seller flag stored before the
// sellers' flag shows ticked and enabled. Rows of other properties never reach the logo; without
// the points table the points field is hidden and its value written back as it was.
TEST_P(Preferencias, FlagsEnOrdenDeIndiceYFilasAjenas)
{
    guardada("Ruteros", "1", 1);
    guardada("DescDistribuido", "1", 1);
    guardada("CostoVentas", "5", 2);
    guardada("Vendedores", "1", 1);
    guardada("Descuento", "1", 1);
    guardada("Lotes", "0", 1);
    guardada("Despacho", "", 1);
    guardada("Logo", "/x/logo.gif", 2);
    guardada("PuntosCP", "1,12", 2);
    guardada("ImpuestoVentas", "12", 2);
    sql(esSqlite() ? QStringLiteral("DROP TABLE MovPuntos") : QStringLiteral("DROP TABLE MovPuntos CASCADE"));
    frmPreferencias f;
    EXPECT_TRUE(f.chkConstante[8]->isChecked());
    EXPECT_TRUE(f.chkConstante[8]->isEnabled());
    EXPECT_FALSE(f.chkConstante[9]->isChecked());
    EXPECT_TRUE(f.chkConstante[9]->isEnabled());
    EXPECT_TRUE(f.chkConstante[50]->isChecked());
    EXPECT_FALSE(f.chkConstante[22]->isChecked());
    EXPECT_FALSE(f.chkConstante[32]->isChecked());
    EXPECT_FALSE(f.chkConstante[19]->isEnabled()); // its parent has no row and is unticked
    EXPECT_EQ(f.txtLogo->text(), QStringLiteral("/x/logo.gif"));
    EXPECT_DOUBLE_EQ(f.txtImpuesto->value(), 12);
    EXPECT_TRUE(f.txtPuntosCP->isHidden());
    EXPECT_FALSE(f.btnAceptar->isEnabled());

    f.chkConstante[1]->click();
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(valor("PuntosCP"), QStringLiteral("1,12"));
    EXPECT_EQ(valor("CostoVentas"), QStringLiteral("5"));
    EXPECT_EQ(valor("Logo"), QStringLiteral("/x/logo.gif"));
    EXPECT_EQ(valor("ImpuestoVentas"), QStringLiteral("12"));
}

// The pictures' table is made at every opening; the workshop's tables and columns only once the
// running program has the workshop on, that is from the opening after the accept that ticked it.
TEST_P(Preferencias, EstructurasDelTallerSoloConTaller)
{
    for (const char* t : {"Imagenes", "Tr_Datos"}) EXPECT_FALSE(esquema::ExisteEstructura(QString::fromLatin1(t))) << t;
    {
        frmPreferencias f;
        EXPECT_TRUE(esquema::ExisteEstructura(QStringLiteral("Imagenes")));
        EXPECT_FALSE(esquema::ExisteEstructura(QStringLiteral("Tr_Datos")));
        f.chkConstante[13]->click();
        QTest::keyClick(&f, Qt::Key_F10);
        EXPECT_TRUE(blTaller);
        EXPECT_FALSE(esquema::ExisteEstructura(QStringLiteral("Tr_Datos")));
    }
    frmPreferencias f;
    for (const char* t : {"Tr_Datos", "Tr_Descripcion", "Tr_DetalleDatos", "ServiciosOrdenS", "OrdenesServicio"})
        EXPECT_TRUE(esquema::ExisteEstructura(QString::fromLatin1(t))) << t;
}

// "Preferencias del Sistema" chosen from the open menu, "Habilitar Taller" ticked, F10: the
// menu offers "Taller" without a new session.
TEST_P(Preferencias, DesdeElMenuElTallerApareceEnElMenu)
{
    frmMnu& m = menu();
    EXPECT_FALSE(m.Entrada(QStringLiteral("sbmTllr"))->isVisible());
    guion.alAbrir([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("frmPreferencias"));
        QCheckBox* taller = nullptr;
        for (QCheckBox* c : d.findChildren<QCheckBox*>())
            if (c->text() == QStringLiteral("Habilitar Taller")) taller = c;
        EXPECT_NE(taller, nullptr);
        if (taller) taller->click();
        QTest::keyClick(&d, Qt::Key_F10);
        return int(QDialog::Rejected);
    });
    elegirDelMenu("mnuSistema", "sbmPfSt");
    EXPECT_EQ(guion.modales, QStringList{QStringLiteral("frmPreferencias")});
    EXPECT_TRUE(m.Entrada(QStringLiteral("sbmTllr"))->isVisible());
    EXPECT_EQ(valor("Taller"), QStringLiteral("1"));
}

ZELBO_INSTANCIAR_BD(Preferencias);

} // namespace

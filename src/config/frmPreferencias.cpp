/*
 * Shows the program's preferences on tabbed pages and saves them all together. A preference is
 * known by one index, shared by its property, its check box and its place in the saved values;
 * flags live in chkConstante and the rest in a control found by object name. The constructor puts
 * defaults in place before LeerPreferencias lays the stored values over them. A click on a flag
 * copies the screen into an EstadoBanderas, applies the rule and shows the result.
 * btnAceptar_Click collects the values, stores them and only then applies them to the running
 * program.
 */
#include "config/frmPreferencias.h"

#include "config/ControlesConfig.h"
#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Evaluador.h"
#include "core/Preferencias.h"
#include "schema/Esquema.h"
#include "shell/frmMnu.h"
#include "shell/frmPrincipal.h"
#include "ui/Dialogos.h"
#include "ui/Pantalla.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace zelbo::config {

namespace {

// This text is itself what gets saved when it is chosen, because valor() takes a combo's text and
// not its key. With another wording, a stored "(Ninguno)" would no longer match this item and
// would be added as a separate one.
const QString kNinguno = QStringLiteral("(Ninguno)");

QLabel* etiquetaPref(QWidget* padre, const QString& texto, const char* nombre = nullptr)
{
    auto* l = new QLabel(texto, padre);
    if (nombre) l->setObjectName(QLatin1String(nombre));
    return l;
}

QLineEdit* campoPref(QWidget* padre, const char* nombre)
{
    auto* e = new QLineEdit(padre);
    // The name is more than a label for the widget: controlDe looks controls up by it, so it has
    // to equal the control name in the preference's property.
    e->setObjectName(QLatin1String(nombre));
    return e;
}

QDoubleSpinBox* porcentajePref(QWidget* padre, const char* nombre)
{
    // A percentage from 0 to 100 with two decimals, shown as "##0.00%".
    auto* e = new QDoubleSpinBox(padre);
    e->setObjectName(QLatin1String(nombre));
    e->setRange(0, 100);
    e->setDecimals(2);
    e->setSuffix(QStringLiteral("%"));
    e->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return e;
}

/// A strip of tab labels "lbl<nombre>_i" over pages "pic<nombre>_i" laid on one another; the
/// labels' clicks reach `filtro`.
void armarTira(QWidget* padre, QObject* filtro, QBoxLayout* destino, const QStringList& titulos, const QString& nombre,
               QLabel** etiquetas, QFrame** paginas)
{
    // Both arrays need room for as many entries as there are titles. Position i in them is the
    // page number that mostrarEnTira expects.
    auto* pestanas = new QHBoxLayout;
    auto* pila = new QGridLayout;
    for (int i = 0; i < titulos.size(); ++i) {
        etiquetas[i] = etiquetaPref(padre, titulos[i]);
        etiquetas[i]->setObjectName(QStringLiteral("lbl%1_%2").arg(nombre).arg(i));
        // A QLabel has no clicked signal, so the filter object watches for the mouse press
        // instead.
        etiquetas[i]->installEventFilter(filtro);
        pestanas->addWidget(etiquetas[i]);
        paginas[i] = new QFrame(padre);
        paginas[i]->setObjectName(QStringLiteral("pic%1_%2").arg(nombre).arg(i));
        paginas[i]->setFrameShape(QFrame::Box);
        // All the pages share one cell, so the strip takes the size of the largest and keeps it
        // when the page changes.
        pila->addWidget(paginas[i], 0, 0);
    }
    pestanas->addStretch();
    destino->addLayout(pestanas);
    destino->addLayout(pila, 1);
}

/// Page i of a strip shown, with its label in bold; the others hidden.
void mostrarEnTira(int i, int n, QLabel* const* etiquetas, QFrame* const* paginas)
{
    for (int k = 0; k < n; ++k) {
        paginas[k]->setVisible(k == i);
        QFont f = etiquetas[k]->font();
        f.setBold(k == i);
        etiquetas[k]->setFont(f);
    }
}

} // namespace

frmPreferencias::frmPreferencias(QWidget* parent) : QDialog(parent)
{
    PrepararDialogo(this, "frmPreferencias", QStringLiteral("Preferencias"));

    const auto& props = PropiedadesPreferencias();
    for (int i = 0; i < kNumPreferencias; ++i) {
        const PropiedadPreferencia& p = props[size_t(i)];
        // Every index gets a box, hidden when the preference is not a flag, so that estadoPantalla
        // and mostrarEstado can go through the whole array without gaps. The box moves under its
        // page when caja adds it to a layout there.
        auto* c = new QCheckBox(p.esBandera() ? QString::fromUtf8(p.titulo) : QString(), this);
        c->setObjectName(QStringLiteral("chkConstante_%1").arg(i));
        c->setProperty("Tag", QString::fromLatin1(p.control));
        if (!p.esBandera()) c->hide();
        chkConstante[size_t(i)] = c;
        // clicked comes from the user alone. With toggled, the setChecked calls in mostrarEstado
        // would run the rules again from inside a rule.
        if (p.esBandera()) connect(c, &QCheckBox::clicked, this, [this, i] { clicBandera(i); });
    }

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(Rotulo(this, "lblTitulo", QStringLiteral("Preferencias")));

    armarTira(this, this, raiz, {QStringLiteral("General"), QStringLiteral("Productos"), QStringLiteral("Ventas")},
              QStringLiteral("Preferencias"), lblPreferencias.data(), picPreferencias.data());

    // `dependiente` only indents the box under the one before it; whether it can be used is
    // decided by the flag rules, not by its place here.
    auto caja = [this](QBoxLayout* l, int i, bool dependiente = false) {
        if (!dependiente) {
            l->addWidget(chkConstante[size_t(i)]);
            return;
        }
        auto* fila = new QHBoxLayout;
        fila->addSpacing(20);
        fila->addWidget(chkConstante[size_t(i)]);
        l->addLayout(fila);
    };

    // General
    {
        QFrame* p = picPreferencias[0];
        auto* l = new QVBoxLayout(p);
        auto* g = new QGridLayout;
        txtLogo = campoPref(p, "txtLogo");
        btnLogo = BotonDialogo(p, "btnLogo", QStringLiteral("Buscar Logotipo"));
        txtImpuesto = porcentajePref(p, "txtImpuesto");
        txtFormulaPrecio = campoPref(p, "txtFormulaPrecio");
        txtFormulaGanancia = campoPref(p, "txtFormulaGanancia");
        txtComision = campoPref(p, "txtComision");
        txtFormatoPrecio = campoPref(p, "txtFormatoPrecio");
        txtFormatoPrc = campoPref(p, "txtFormatoPrc");
        g->addWidget(etiquetaPref(p, QStringLiteral("Logotipo")), 0, 0);
        g->addWidget(txtLogo, 0, 1, 1, 2);
        g->addWidget(btnLogo, 0, 3);
        g->addWidget(etiquetaPref(p, QStringLiteral("Impuesto sobre Ventas")), 1, 0);
        g->addWidget(txtImpuesto, 1, 1);
        g->addWidget(etiquetaPref(p, QStringLiteral("Fórmula Precio")), 2, 0);
        g->addWidget(txtFormulaPrecio, 2, 1, 1, 3);
        g->addWidget(etiquetaPref(p, QStringLiteral("Fórmula % ganancia")), 3, 0);
        g->addWidget(txtFormulaGanancia, 3, 1, 1, 3);
        g->addWidget(etiquetaPref(p, QStringLiteral("Fórmula % Comisión")), 4, 0);
        g->addWidget(txtComision, 4, 1, 1, 3);
        g->addWidget(etiquetaPref(p, QStringLiteral("Formato Precio - %")), 5, 0);
        g->addWidget(txtFormatoPrecio, 5, 1);
        g->addWidget(txtFormatoPrc, 5, 2);
        l->addLayout(g);
        l->addWidget(etiquetaPref(p, QStringLiteral("(Constantes: costo, costoventas, ganancia, precio, impuesto, comision, monto)")));
        // These numbers are preference indexes, not positions on the page. A flag missing from the
        // lists would belong to no layout, so a new one has to be added to one of them.
        for (int i : {1, 7}) caja(l, i);
        for (int i : {8, 9, 10}) caja(l, i, true);
        for (int i : {11, 12, 13, 54, 58, 59}) caja(l, i);
        l->addStretch();
    }
    // Productos
    {
        QFrame* p = picPreferencias[1];
        auto* l = new QVBoxLayout(p);
        auto* g = new QGridLayout;
        txtDescripFamilias = campoPref(p, "txtDescripFamilias");
        txtDescripMarcas = campoPref(p, "txtDescripMarcas");
        g->addWidget(etiquetaPref(p, QStringLiteral("Clasificación de Productos")), 0, 0);
        g->addWidget(txtDescripFamilias, 0, 1);
        g->addWidget(etiquetaPref(p, QStringLiteral("Atributo de productos")), 1, 0);
        g->addWidget(txtDescripMarcas, 1, 1);
        l->addLayout(g);
        for (int i : {16, 17, 18}) caja(l, i);
        for (int i : {19, 56}) caja(l, i, true);
        for (int i : {20, 21, 22, 23, 24, 25, 26, 45}) caja(l, i);
        auto* g2 = new QGridLayout;
        lblEtiquetaNSerie = etiquetaPref(p, QStringLiteral("Etiqueta de Impresión"), "lblEtiquetaNSerie");
        txtEtiquetaNSerie = campoPref(p, "txtEtiquetaNSerie");
        txtCodigoCosto = campoPref(p, "txtCodigoCosto");
        g2->addWidget(lblEtiquetaNSerie, 0, 0);
        g2->addWidget(txtEtiquetaNSerie, 0, 1);
        g2->addWidget(etiquetaPref(p, QStringLiteral("Codificacion Costo")), 1, 0);
        g2->addWidget(txtCodigoCosto, 1, 1);
        l->addLayout(g2);
        l->addStretch();
    }
    // Ventas, with its own strip of two pages
    {
        QFrame* p = picPreferencias[2];
        auto* l = new QVBoxLayout(p);
        // The inner strip uses the same filter object, so its clicks arrive at the same
        // eventFilter as those of the outer one.
        armarTira(p, this, l, {QStringLiteral("General"), QStringLiteral("Impresion")}, QStringLiteral("PrefVenta"),
                  lblPrefVenta.data(), picPrefVenta.data());

        QFrame* vg = picPrefVenta[0];
        auto* lg = new QVBoxLayout(vg);
        for (int i = 28; i <= 37; ++i) caja(lg, i);
        auto* g = new QGridLayout;
        dcbDocRg = new QComboBox(vg);
        dcbDocRg->setObjectName(QStringLiteral("dcbDocRg"));
        dcbDocRgCaja = new QComboBox(vg);
        dcbDocRgCaja->setObjectName(QStringLiteral("dcbDocRgCaja"));
        lblDocPredCaja = etiquetaPref(vg, QStringLiteral("Documento pred. de Caja"), "lblDocPredCaja");
        txtConsignacion = campoPref(vg, "txtConsignacion");
        g->addWidget(etiquetaPref(vg, QStringLiteral("Documento pred. de venta")), 0, 0);
        g->addWidget(dcbDocRg, 0, 1);
        g->addWidget(lblDocPredCaja, 1, 0);
        g->addWidget(dcbDocRgCaja, 1, 1);
        g->addWidget(etiquetaPref(vg, QStringLiteral("Etiqueta para consignación")), 2, 0);
        g->addWidget(txtConsignacion, 2, 1);
        lg->addLayout(g);
        caja(lg, 61);
        lg->addStretch();

        QFrame* vi = picPrefVenta[1];
        auto* li = new QVBoxLayout(vi);
        for (int i : {39, 40}) caja(li, i);
        caja(li, 41, true);
        for (int i : {42, 43, 44, 47}) caja(li, i);
        auto* gm = new QHBoxLayout;
        lblDescDinamico = etiquetaPref(vi, QStringLiteral("Maximo % de descuento sin clave"), "lblDescDinamico");
        txtMax = porcentajePref(vi, "txtMax");
        gm->addWidget(lblDescDinamico);
        gm->addWidget(txtMax);
        li->addLayout(gm);
        caja(li, 49);
        caja(li, 50, true);
        for (int i : {51, 52, 53, 63}) caja(li, i);
        auto* gp = new QHBoxLayout;
        lblPuntosCP = etiquetaPref(vi, QStringLiteral("Puntos por Quetzal"), "lblPuntosCP");
        txtPuntosCP = campoPref(vi, "txtPuntosCP");
        lblOrdenPCP = etiquetaPref(vi, QStringLiteral("(Puntos * Q, Meses de vigencia)"), "lblOrdenPCP");
        gp->addWidget(lblPuntosCP);
        gp->addWidget(txtPuntosCP);
        gp->addWidget(lblOrdenPCP);
        li->addLayout(gp);
        li->addStretch();
    }

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    btnAceptar = BotonDialogo(this, "btnAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar (F10)"));
    btnCancelar = BotonDialogo(this, "btnCancelar", QStringLiteral("Cancelar"));
    botones->addWidget(btnAceptar);
    botones->addWidget(btnCancelar);
    raiz->addLayout(botones);

    // These signals also fire while the values are being loaded, so loading enables btnAceptar;
    // the constructor disables it again afterwards.
    for (QLineEdit* e : {txtLogo, txtFormulaPrecio, txtFormulaGanancia, txtComision, txtFormatoPrecio, txtFormatoPrc,
                         txtDescripFamilias, txtDescripMarcas, txtEtiquetaNSerie, txtConsignacion, txtPuntosCP, txtCodigoCosto})
        connect(e, &QLineEdit::textChanged, this, [this] { cambio(); });
    for (QDoubleSpinBox* e : {txtImpuesto, txtMax}) connect(e, &QDoubleSpinBox::valueChanged, this, [this] { cambio(); });
    for (QComboBox* c : {dcbDocRg, dcbDocRgCaja}) connect(c, &QComboBox::activated, this, [this] { cambio(); });
    connect(btnLogo, &QPushButton::clicked, this, [this] { elegirLogo(); });
    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    PrepararPantalla(this);

    // What a property without a row shows, until the load finds its row.
    for (int i = 0; i < kNumPreferencias; ++i)
        if (!props[size_t(i)].esBandera()) ponerValor(i, ValorPorOmision(i));
    // LeerPreferencias starts from the state on screen, so the default flags have to be shown
    // before it runs.
    mostrarEstado(EstadoBanderas());
    // The documents must be listed before the stored ones are read: ponerValor looks for the name
    // in the list, and filling the list clears it first.
    LlenarDocumentos();
    LeerPreferencias();
    // Has to follow the load, whose signals enabled the button, so that from here on it is the
    // user's changes that enable it.
    btnAceptar->setEnabled(false);
    MostrarPagina(0);
    MostrarPaginaVenta(0);
    // A check that fails counts as a missing table, and the points fields stay hidden.
    bool puntos = false;
    try {
        puntos = Dialecto::existeTabla(QStringLiteral("MovPuntos"));
    } catch (const ErrorBaseDatos&) {
    }
    for (QWidget* w : std::initializer_list<QWidget*>{lblPuntosCP, txtPuntosCP, lblOrdenPCP}) w->setVisible(puntos);
}

void frmPreferencias::LlenarDocumentos()
{
    for (QComboBox* c : {dcbDocRg, dcbDocRgCaja}) {
        // The list is rebuilt from nothing, and the "none" entry goes in before the query, so it
        // is there even when the query fails.
        c->clear();
        c->addItem(kNinguno, 0);
    }
    try {
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdDocRg, Documento FROM DocumentosRg WHERE TipoD IN (2, 8, 9, 12) ORDER BY ")
                                  + Dialecto::ordenTexto(QStringLiteral("Documento")));
        while (q.next())
            for (QComboBox* c : {dcbDocRg, dcbDocRgCaja}) c->addItem(q.value(1).toString(), q.value(0).toInt());
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::SoloAceptar);
    }
    // A combo selects its first item by itself when it is filled from empty. This undoes it, so
    // that a preference without a stored value does not look like a chosen "(Ninguno)".
    for (QComboBox* c : {dcbDocRg, dcbDocRgCaja}) c->setCurrentIndex(-1);
}

void frmPreferencias::LeerPreferencias()
{
    try {
        const auto guardados = LeerTablaPreferencias();
        const auto& props = PropiedadesPreferencias();
        // In index order, so that a parent's rule has run before its dependants are read.
        EstadoBanderas e = estadoPantalla();
        for (int i = 0; i < kNumPreferencias; ++i) {
            // A preference without a stored row keeps what the screen already shows.
            const auto& v = guardados[size_t(i)];
            if (!v || !props[size_t(i)].esBandera()) continue;
            // A text that cannot be read as a flag leaves the mark as it was, but the rule still
            // runs for that index.
            if (const std::optional<bool> b = LeerBandera(*v)) e.marcada[size_t(i)] = *b;
            AplicarRegla(e, i);
        }
        // Done once, after the last flag, when all the marks are known; the screen is changed only
        // after this, in a single step.
        AjustarHabilitados(e);
        mostrarEstado(e);
        for (int i = 0; i < kNumPreferencias; ++i)
            if (guardados[size_t(i)] && !props[size_t(i)].esBandera()) ponerValor(i, *guardados[size_t(i)]);
        // What the program computes with when none was stored is shown, not an empty box.
        FormulasPorOmision();
        // The pictures' table always; the workshop's only while the running program has it on.
        esquema::CrearEstructurasFaltantes(blTaller);
    } catch (const ErrorBaseDatos& e) {
        // If the table could not be read, the flags and fields still show the state the
        // constructor gave them.
        MostrarMensaje(e.descripcion, Estilo::SoloAceptar);
    }
}

EstadoBanderas frmPreferencias::estadoPantalla() const
{
    EstadoBanderas e;
    for (int i = 0; i < kNumPreferencias; ++i) {
        e.marcada[size_t(i)] = chkConstante[size_t(i)]->isChecked();
        e.habilitada[size_t(i)] = chkConstante[size_t(i)]->isEnabled();
    }
    // isHidden and not isVisible: the latter is also false when the page or the dialog is not on
    // screen, as during construction, and the box would then be taken for one that a rule had
    // hidden.
    e.docCajaVisible = !dcbDocRgCaja->isHidden();
    e.etiquetaNSerieHabilitada = txtEtiquetaNSerie->isEnabled();
    e.maxDescuentoHabilitado = txtMax->isEnabled();
    return e;
}

void frmPreferencias::mostrarEstado(const EstadoBanderas& e)
{
    // The reverse of estadoPantalla. Marks and enabled states are written for every index, since
    // one rule may change several boxes.
    for (int i = 0; i < kNumPreferencias; ++i) {
        chkConstante[size_t(i)]->setChecked(e.marcada[size_t(i)]);
        chkConstante[size_t(i)]->setEnabled(e.habilitada[size_t(i)]);
    }
    dcbDocRgCaja->setVisible(e.docCajaVisible);
    lblDocPredCaja->setVisible(e.docCajaVisible);
    lblEtiquetaNSerie->setEnabled(e.etiquetaNSerieHabilitada);
    txtEtiquetaNSerie->setEnabled(e.etiquetaNSerieHabilitada);
    lblDescDinamico->setEnabled(e.maxDescuentoHabilitado);
    txtMax->setEnabled(e.maxDescuentoHabilitado);
}

void frmPreferencias::clicBandera(int indice)
{
    // Qt has already switched the box when clicked arrives, so the copy holds the new mark and
    // AplicarRegla works out what follows from it.
    EstadoBanderas e = estadoPantalla();
    AplicarRegla(e, indice);
    mostrarEstado(e);
    cambio();
}

void frmPreferencias::cambio() { btnAceptar->setEnabled(true); }

QWidget* frmPreferencias::controlDe(int indice) const
{
    const QString nombre = QString::fromLatin1(PropiedadesPreferencias()[size_t(indice)].control);
    // Gives null when no child has that name. valor() then returns an empty text and ponerValor
    // does nothing, because their casts fail on null.
    return findChild<QWidget*>(nombre);
}

QString frmPreferencias::valor(int indice) const
{
    // Gives the text that is saved: "1" or "0" for a flag, the visible text for a combo or a line,
    // and a formatted number for a percentage.
    if (PropiedadesPreferencias()[size_t(indice)].esBandera())
        return chkConstante[size_t(indice)]->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    QWidget* c = controlDe(indice);
    if (auto* e = qobject_cast<QLineEdit*>(c)) return e->text();
    if (auto* n = qobject_cast<QDoubleSpinBox*>(c)) return TextoPorcentaje(n->value());
    if (auto* d = qobject_cast<QComboBox*>(c)) return d->currentText();
    return QString();
}

void frmPreferencias::ponerValor(int indice, const QString& texto)
{
    QWidget* c = controlDe(indice);
    if (auto* e = qobject_cast<QLineEdit*>(c)) {
        e->setText(texto);
    } else if (auto* n = qobject_cast<QDoubleSpinBox*>(c)) {
        // The box keeps its value within 0 and 100, so a stored 150 would show as 100, and that is
        // what the next accept would save.
        n->setValue(Val(texto));
    } else if (auto* d = qobject_cast<QComboBox*>(c)) {
        int i = d->findText(texto);
        // A document renamed or deleted since keeps its name, so that accepting does not lose it.
        if (i < 0 && !texto.isEmpty()) {
            // The key -1 keeps the added item apart from "(Ninguno)", which has 0. It does not
            // affect saving, which uses the text.
            d->addItem(texto, -1);
            i = d->count() - 1;
        }
        // The index is -1 only for an empty text that matched no item, and then nothing is chosen.
        d->setCurrentIndex(i);
    }
}

void frmPreferencias::FormulasPorOmision()
{
    // Runs after loading and again before saving, so a formula the user has emptied is saved as
    // the default and never as an empty text. Only a truly empty box is filled; one with spaces is
    // left alone.
    if (txtFormulaPrecio->text().isEmpty()) txtFormulaPrecio->setText(QString::fromLatin1(kFormulaPrecioPredeterminada));
    if (txtFormulaGanancia->text().isEmpty()) txtFormulaGanancia->setText(QString::fromLatin1(kFormulaGananciaPredeterminada));
    if (txtComision->text().isEmpty()) txtComision->setText(QStringLiteral("monto*comision"));
}

void frmPreferencias::btnAceptar_Click()
{
    FormulasPorOmision();
    ValoresPreferencias v;
    // Collects every preference, changed or not, in index order, because saving and applying both
    // take the whole set.
    for (int i = 0; i < kNumPreferencias; ++i) v[size_t(i)] = valor(i);
    try {
        GuardarTablaPreferencias(v);
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
        // Nothing is applied after a failed save, and the button stays enabled, so the running
        // program keeps its values and the user can try again.
        return;
    }
    AplicarPreferencias(v);
    // The dialog stays open after saving. This comes last because FormulasPorOmision may have set
    // texts, which enables the button.
    btnAceptar->setEnabled(false);
}

void frmPreferencias::AplicarPreferencias(const ValoresPreferencias& valores)
{
    // The new values go in before the menu and the main window are refreshed.
    AplicarValoresPreferencias(valores);
    // The qualifier is needed: inside the class, the plain name means this method and hides the
    // function of the namespace. The menu is touched only if it is already loaded.
    if (MnuCargado()) zelbo::AplicarPreferencias(Mnu());
    if (frmPrincipal* p = Principal()) p->Logo();
}

void frmPreferencias::elegirLogo()
{
    const QString archivo =
        ElegirArchivoExistente(this, QStringLiteral("Logotipo"), QStringLiteral("Archivos de imagen (*.bmp *.jpg *.gif)"));
    if (archivo.isEmpty()) return;
    txtLogo->setText(archivo);
    // Setting the path that is already there emits no textChanged, so the change is reported here
    // and choosing the same file again still enables btnAceptar.
    cambio();
}

// The number of pages here and in MostrarPaginaVenta, and the limits of the loops in eventFilter,
// must match the titles given to armarTira.
void frmPreferencias::MostrarPagina(int i) { mostrarEnTira(i, 3, lblPreferencias.data(), picPreferencias.data()); }

void frmPreferencias::MostrarPaginaVenta(int i) { mostrarEnTira(i, 2, lblPrefVenta.data(), picPrefVenta.data()); }

bool frmPreferencias::eventFilter(QObject* o, QEvent* e)
{
    // Acts on the press, with whichever mouse button. A press on a tab label is consumed, and
    // everything else goes on to QDialog.
    if (e->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 3; ++i)
            if (o == lblPreferencias[size_t(i)]) {
                MostrarPagina(i);
                return true;
            }
        for (int i = 0; i < 2; ++i)
            if (o == lblPrefVenta[size_t(i)]) {
                MostrarPaginaVenta(i);
                return true;
            }
    }
    return QDialog::eventFilter(o, e);
}

void frmPreferencias::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F10) {
        // With nothing to save the button is disabled and F10 does nothing. Going through click()
        // runs the same handler as the mouse.
        if (btnAceptar->isEnabled()) btnAceptar->click();
    } else if (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier)) {
        reject();
    } else if (e->key() == Qt::Key_Escape) {
        // Esc is not a way out here: the changes would go without a word.
        e->accept();
    } else {
        // Other keys keep the usual behaviour of a dialog, Enter included.
        QDialog::keyPressEvent(e);
    }
}

} // namespace zelbo::config

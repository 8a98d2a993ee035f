// The seller screen's work on its data: finding and loading a seller, moving clients between
// the grids, the supervisor and client-type lookups, and the save and deletion.

#include "route/frmVendedores.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Preferencias.h"
#include "posting/PosteoSql.h"
#include "route/Vendedores.h"
#include "ui/EntradasDialogo.h"
#include "ui/Pantalla.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace zelbo::ruta {

namespace {

// Appends a row of name and id, the layout idDeFila and the hidden column rely on. The model takes
// ownership of both items.
void agregarCliente(QStandardItemModel* m, int id, const QString& nombre)
{
    auto* item = new QStandardItem(nombre);
    m->appendRow({item, new QStandardItem(QString::number(id))});
}

// Gives 0 when the row has no id item or its text is not a number; btnAdd_Click and btnSup_Click
// skip such rows.
int idDeFila(const QStandardItemModel* m, int fila) { return m->item(fila, 1) ? m->item(fila, 1)->text().toInt() : 0; }

// The selected rows of a grid, in the order they were selected; the current row when none is.
QList<int> filasElegidas(QTableView* g)
{
    QItemSelectionModel* s = g->selectionModel();
    // Lets a user who only moved the cursor act on that row. The Rows flag is needed because
    // selectedRows counts a row only when all its columns are selected.
    if (!s->hasSelection() && g->currentIndex().isValid())
        s->select(g->currentIndex(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QList<int> filas;
    for (const QModelIndex& i : s->selectedRows()) filas << i.row();
    return filas;
}

void quitarFilas(QStandardItemModel* m, QList<int> filas)
{
    // Removes from the bottom up, since each removal shifts the rows below it. With rows 1 and 3,
    // taking 1 first would turn 3 into 2 and the wrong client would go.
    std::sort(filas.begin(), filas.end(), std::greater<int>());
    for (int f : filas) m->removeRow(f);
}

void elegirDato(QComboBox* c, int dato)
{
    // findData gives -1 for an id the list lacks, which leaves no row chosen. cargarVendedor uses
    // that to notice a missing point of sale.
    c->setCurrentIndex(c->findData(dato));
}

} // namespace

void frmVendedores::llenarDisponibles()
{
    // Appends without emptying the grid first, so callers check lblDisponibles before calling; a
    // second run would list each client twice.
    for (const ClienteLista& c : ClientesDisponibles()) agregarCliente(lrsClientesP, c.idCliente, c.cliente);
    lblDisponibles = true;
}

void frmVendedores::BuscarVendedor()
{
    // One seller at a time: with one loaded or being created, the name is plain text and starts no
    // search until LimpiarVendedor drops the flags.
    if (lblNuevo || lblCargado) return;
    try {
        QString texto = txtNombres->text();
        int id = -1;
        BuscarDesdeCaja(txtNombres, 29, id, texto);
        llnIdVendedor = id;
        // The id decides the path: -1 leaves the screen as it is, 0 offers to create the seller,
        // and a positive one is loaded. After a "Sí" llnIdVendedor stays 0.
        if (id == -1) return;
        if (id == 0) {
            if (MostrarMensaje(QStringLiteral("No existe el Vendedor\r") + txtNombres->text() + QLatin1Char(' ') + txtApellidos->text()
                                   + QStringLiteral("\r¿Desea crearlo?"),
                               Estilo::SiNo | Estilo::Pregunta, QStringLiteral("Vendedores"))
                == Respuesta::Si) {
                // lblSave has to be set here because sucio ignores edits while lblCargado is
                // false.
                lblSave = lblNuevo = true;
                chkRutero->setEnabled(true);
                txtApellidos->setFocus();
                enterAvanza(txtNombres, true);
            } else {
                LimpiarVendedor();
                txtNombres->setFocus();
            }
            return;
        }
        cargarVendedor(id);
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
}

void frmVendedores::cargarVendedor(int id)
{
    const std::optional<VendedorLeido> v = LeerVendedor(id);
    if (!v) return;
    llnIdVendedor = v->idVendedor;
    txtNombres->setText(v->nombres);
    txtApellidos->setText(v->apellidos);
    txtComision->setText(QString::number(v->comision, 'f', 2));
    llnIdRuta = v->idRuta;
    txtRuta->setText(v->supervisor);
    // With a supervisor stored, Enter moves on; without one the flag stays off and Enter in the
    // box searches.
    if (v->idRuta > 0) enterAvanza(txtRuta, true);
    elegirDato(dcbComision, v->idComision);
    txtCodigo->setText(v->codigo);
    // Without a stored user the list is left alone, which after LimpiarVendedor means no row
    // chosen. A stored 0 selects "(Ninguno)".
    if (v->idUsuario) elegirDato(dcbUsuario, *v->idUsuario);
    elegirDato(dcbPVenta, v->idPVenta);
    if (dcbPVenta->currentIndex() < 0) {
        // A point of sale the list leaves out (a workshop) is kept as it is stored.
        dcbPVenta->addItem(ValorSql(QStringLiteral("SELECT PVenta FROM PVentas WHERE IdPVenta = ?"), {v->idPVenta}).toString(), v->idPVenta);
        // The first attempt found no row and adding one does not select it, so the choice is made
        // again. The added row stays in the list for later sellers.
        elegirDato(dcbPVenta, v->idPVenta);
    }
    chkRutero->setEnabled(true);
    chkHabil->setChecked(v->habilitado);

    // The route box is ticked for either of two reasons: the seller has a route account, which
    // also fills the Facturación fields, or he has none but clients are assigned to him.
    if (const std::optional<CuentaRutero> c = LeerCuentaRutero(id)) {
        chkRutero->setChecked(true);
        txtNombresC->setText(c->nombres);
        txtApellidosC->setText(c->apellidos);
        txtNitC->setText(c->nit);
        txtDireccionC->setText(c->direccion);
        txtTelC->setText(c->tel);
        txtTipoC->setText(c->tipo);
        llnIdTipoC = c->idTipoC;
        txtNDias->setText(QString::number(c->nDias));
        // A missing creditoMax means unlimited credit. Ticking the box runs chkCredito_Click,
        // which blanks the "0" just written and locks the field.
        if (!c->creditoMax) {
            txtLimite->setText(QStringLiteral("0"));
            chkCredito->setChecked(true);
        } else {
            // The box goes first because unticking it makes chkCredito_Click write "0" into the
            // limit; the stored figure must come after.
            chkCredito->setChecked(false);
            txtLimite->setText(c->creditoMax->aTexto(2));
        }
    } else {
        chkRutero->setChecked(false);
        if (TieneClientesAsignados(id)) chkRutero->setChecked(true);
    }
    if (chkRutero->isChecked()) {
        for (const ClienteLista& c : ClientesAsignados(id)) agregarCliente(lrsClientes, c.idCliente, c.cliente);
        if (lrsClientes->rowCount() > 0) dgrClientes->setCurrentIndex(lrsClientes->index(0, 0));
        // Ticking the box has usually filled the free clients already through chkRutero_Click, so
        // the flag prevents a second fill.
        if (!lblDisponibles) llenarDisponibles();
    }
    // Set only after the fields are filled, so chkCredito_Click, fired by the load, does not take
    // it for an edit.
    lblCargado = true;
    btnEliminar->setEnabled(true);
    enterAvanza(txtNombres, true);
    enterAvanza(txtTipoC, true);
}

void frmVendedores::btnAdd_Click()
{
    if (!lblNuevo && !lblCargado) return;
    QList<int> movidas;
    // Rows are only copied in this loop and removed together afterwards, so the row numbers stay
    // valid while it runs. A row without a positive id stays where it is.
    for (int f : filasElegidas(dgrClientesP)) {
        const int id = idDeFila(lrsClientesP, f);
        if (id <= 0) continue;
        agregarCliente(lrsClientes, id, lrsClientesP->item(f, 0)->text());
        movidas << f;
    }
    quitarFilas(lrsClientesP, movidas);
    dgrClientesP->clearSelection();
    lblSave = true;
}

void frmVendedores::btnSup_Click()
{
    if (!lblNuevo && !lblCargado) return;
    QList<int> movidas;
    try {
        // A client who still owes money needs a "Sí" of his own. Refusing keeps that client
        // assigned and the loop goes on with the rest of the selection.
        for (int f : filasElegidas(dgrClientes)) {
            const int id = idDeFila(lrsClientes, f);
            if (id <= 0) continue;
            const QString nombre = lrsClientes->item(f, 0)->text();
            if (TieneSaldoPorCobrar(id)
                && MostrarMensaje(QStringLiteral("El Cliente ") + nombre + QStringLiteral("\r\n tiene cuentas por cobrar \r\n¿Desea continuar?."),
                                  Estilo::SiNo | Estilo::Pregunta, QStringLiteral("Aviso"))
                       != Respuesta::Si)
                continue;
            agregarCliente(lrsClientesP, id, nombre);
            movidas << f;
        }
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
    // Also runs after a database error halfway: the clients already copied to the free grid still
    // leave this one, so none is listed in both.
    quitarFilas(lrsClientes, movidas);
    dgrClientes->clearSelection();
    lblSave = true;
}

void frmVendedores::buscarEnCampo(QLineEdit* campo, quint8 tipo, int& id)
{
    // Tag "1" makes cambioBusqueda ignore changes to the field while the search runs. It goes back
    // to "0" after the try block, so a database error does not leave the field deaf to typing.
    campo->setProperty("Tag", QStringLiteral("1"));
    try {
        QString texto = campo->text();
        int elegido = -1;
        campo->setText(BuscarEnLista(tipo, elegido, texto));
        // id refers to llnIdRuta or llnIdTipoC. A negative result is stored as 0, so Enter
        // searches again; a result of 5 stores 5 and lets Enter move on. If the search throws,
        // both id and text keep their old values.
        id = elegido < 0 ? 0 : elegido;
        if (id > 0) enterAvanza(campo, true);
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
    campo->setProperty("Tag", QStringLiteral("0"));
}

void frmVendedores::cambioBusqueda(QLineEdit* campo, int& id)
{
    // Typing in the field drops the chosen record: the next Enter searches again.
    if (campo->property("Tag").toString() != QLatin1String("0") || (!lblCargado && !lblNuevo)) return;
    // The id must go as soon as the text is edited, or the save would store the former record
    // under a different text.
    id = 0;
    enterAvanza(campo, false);
    lblSave = true;
}

void frmVendedores::btnAceptar_Click()
{
    if (!BuscarAntesDeAceptar(lblNuevo || lblCargado, {{txtNombres, [this] { BuscarVendedor(); }}}, lblNuevo)) return;
    // With nothing marked for saving, Aceptar just clears the screen for the next seller. Caller
    // mode 2 goes on to the save regardless.
    if (llamada_ != 2 && !lblSave) {
        LimpiarVendedor();
        lblVendedores_Click(0);
        txtNombres->setFocus();
        return;
    }
    DatosVendedor d;
    d.idVendedor = llnIdVendedor;
    d.nuevo = lblNuevo;
    d.nombres = txtNombres->text();
    d.apellidos = txtApellidos->text();
    d.comision = txtComision->text().toDouble();
    d.idPVenta = dcbPVenta->currentData().toInt();
    d.habilitado = chkHabil->isChecked();
    // A list with no row chosen gives an invalid value, which toInt turns into 0. The same holds
    // for the other lists read here.
    d.idComision = dcbComision->currentData().toInt();
    d.codigo = txtCodigo->text();
    d.idUsuario = dcbUsuario->currentData().toInt();
    d.idRuta = llnIdRuta;
    d.rutero = chkRutero->isChecked();
    d.nombresC = txtNombresC->text();
    d.apellidosC = txtApellidosC->text();
    d.direccionC = txtDireccionC->text();
    d.nitC = txtNitC->text();
    d.telC = txtTelC->text();
    d.idTipoC = llnIdTipoC;
    d.creditoIlimitado = chkCredito->isChecked();
    d.limite = Dinero::desdeTexto(txtLimite->text());
    d.nDias = txtNDias->text();
    for (int f = 0; f < lrsClientes->rowCount(); ++f) d.clientes << idDeFila(lrsClientes, f);
    try {
        const Falla f = ValidarVendedor(d, blRuteros);
        // The values go back into the boxes before the result is looked at, so the user sees the
        // data as validation left it, whether it was accepted or not.
        txtNombres->setText(d.nombres);
        txtApellidos->setText(d.apellidos);
        txtNombresC->setText(d.nombresC);
        txtApellidosC->setText(d.apellidosC);
        txtNitC->setText(d.nitC);
        txtTelC->setText(d.telC);
        txtDireccionC->setText(d.direccionC);
        txtNDias->setText(d.nDias);
        llnIdTipoC = d.idTipoC;
        if (f) {
            MostrarMensaje(f.mensaje, f.estilo, f.titulo);
            // The tab is shown before the focus is set, because a widget on a hidden panel cannot
            // take it. A negative tab leaves the current one, and foco is matched against the
            // object names given in construir.
            if (f.tab >= 0) lblVendedores_Click(f.tab);
            if (auto* w = findChild<QWidget*>(f.foco)) w->setFocus();
            return;
        }
        GuardarVendedor(d, blRuteros, blComision);
    } catch (const ErrorBaseDatos& e) {
        // A broken business rule shows as a notice and other database errors as critical. Either
        // way the method returns before LimpiarVendedor, so the typed data stays for another try.
        const bool regla = e.numero == posteo::kErrorRegla;
        MostrarMensaje(e.descripcion, regla ? Estilo::Exclamacion : Estilo::Critico, regla ? QStringLiteral("Aviso") : QStringLiteral("Error"));
        return;
    }
    LimpiarVendedor();
    txtNombres->setFocus();
}

void frmVendedores::btnEliminar_Click()
{
    // Only a loaded seller can be deleted; one still being created has nothing stored.
    if (!lblCargado) return;
    if (MostrarMensaje(QStringLiteral("¿Desea eliminar los datos del Vendedor\r") + txtNombres->text() + QLatin1Char('?'),
                       Estilo::SiNo | Estilo::Pregunta, QStringLiteral("Pregunta"))
        != Respuesta::Si)
        return;
    // Failure comes back as text, and an empty string means the seller is gone. On an error the
    // screen keeps him loaded.
    const QString error = EliminarVendedor(llnIdVendedor, txtNombres->text(), txtApellidos->text());
    if (!error.isEmpty()) {
        MostrarMensaje(error, Estilo::Critico, QStringLiteral("Aviso"));
        return;
    }
    LimpiarVendedor();
    txtNombres->setFocus();
}

} // namespace zelbo::ruta

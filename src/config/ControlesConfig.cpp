/*
 * Builds the parts the configuration dialogs share. PrepararDialogo takes the system frame away,
 * so FilaTituloDialogo supplies the caption and a close button in its place; that button is not
 * connected here, which is left to the caller.
 */
#include "config/ControlesConfig.h"

#include "ui/DialogoArchivo.h"
#include "ui/Dialogos.h"

#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>

namespace zelbo::config {

QPushButton* BotonDialogo(QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda)
{
    QPushButton* b = Boton(padre, nombre, texto, ayuda);
    // Qt makes push buttons inside a QDialog auto-default, and Enter would press one of them.
    b->setAutoDefault(false);
    return b;
}

void PrepararDialogo(QDialog* d, const char* nombre, const QString& titulo)
{
    d->setObjectName(QLatin1String(nombre));
    d->setWindowTitle(titulo);
    // Setting window flags hides a widget already on screen, so this belongs before the dialog is
    // shown.
    d->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
}

QHBoxLayout* FilaTituloDialogo(QWidget* d, const QString& titulo, QLabel*& lblTitulo, QPushButton*& btnExit)
{
    auto* fila = new QHBoxLayout;
    lblTitulo = Rotulo(d, "lblTitulo", titulo);
    btnExit = BotonDialogo(d, "btnExit", QStringLiteral("x"));
    fila->addWidget(lblTitulo, 1);
    fila->addWidget(btnExit);
    return fila;
}

QString ElegirArchivoExistente(QWidget* padre, const QString& titulo, const QString& filtro)
{
    const auto d = NuevoDialogoArchivo(padre, titulo, QString(), filtro);
    d->setObjectName(QStringLiteral("dlgUno"));
    d->setAcceptMode(QFileDialog::AcceptOpen);
    d->setFileMode(QFileDialog::ExistingFile);
    return ArchivoElegido(*d);
}

} // namespace zelbo::config

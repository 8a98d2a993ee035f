#pragma once
// The developer's SQL console: runs any statement typed on the shared connection and shows a
// row-returning result. Only the developer log-in opens it.

#include <QWidget>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSortFilterProxyModel;
class QSqlQueryModel;
class QTableView;
class QTimer;

namespace zelbo {

class frmConsola : public QWidget {
    Q_OBJECT
public:
    explicit frmConsola(QWidget* parent = nullptr);

    /// "Ejecutar": runs the statement text.
    void Ejecutar();
    /// "Limpiar": empties the statement text.
    void Limpiar();
    /// Lists the columns of a table or view.
    void ElegirObjeto(const QString& nombre);

    QLabel* lblConsola;
    QListWidget* dcbObjetos;
    QListWidget* dcbColumnas;
    QWidget* picInstruccion;
    QPlainTextEdit* txtInstruccion;
    QLabel* lblMensaje;
    QPushButton* lblLimpiar;
    QPushButton* lblEjecutar;
    QWidget* picResultado;
    QTableView* dgrResultado;
    QPushButton* btnMin;
    QTimer* tmrConsola;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void moverTitulo();
    QSqlQueryModel* resultado_;
    QSortFilterProxyModel* orden_;
    bool derecha_ = false;
};

} // namespace zelbo

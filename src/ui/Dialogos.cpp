/*
 * Passes modal screens to whichever dialog service is installed.
 */
#include "ui/Dialogos.h"

#include <QDialog>

namespace zelbo {
int MostrarModal(QDialog& dialogo) { return Dialogos().modal(dialogo); }
}

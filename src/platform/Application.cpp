#include "platform/Application.h"

#include "platform/MessageBoxes.h"

#include <exception>

namespace plat {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

void showException(const std::exception& e) { error(QString::fromUtf8(e.what())); }

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        showException(e);
    } catch (...) {
        error(QStringLiteral("Error inesperat."));
    }
    return false;
}

}  // namespace plat

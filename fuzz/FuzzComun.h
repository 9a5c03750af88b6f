#pragma once
// What every harness shares: an application object on the offscreen platform (the readers that
// fill widgets need one) and message boxes answered at once, so a reported error never waits.
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace fuzz {

inline void IniciarAplicacion() {
    static int argc = 1;
    static char nombre[] = "fuzz";
    static char* argv[] = {nombre, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    plat::setMessageResponder([](const plat::MsgRequest&) { return plat::MsgResult::Ok; });
}

inline QByteArray Bytes(const uint8_t* datos, size_t n) {
    return QByteArray(reinterpret_cast<const char*>(datos), qsizetype(n));
}

}  // namespace fuzz

// A harness's body: exceptions are the readers' way of refusing an input, not findings.
#define ZERIVA_FUZZ_CUERPO(...)                                             \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {                    \
        fuzz::IniciarAplicacion();                                          \
        return 0;                                                           \
    }                                                                       \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) { \
        const QByteArray entrada = fuzz::Bytes(datos, n);                   \
        try {                                                               \
            __VA_ARGS__                                                     \
        } catch (const std::exception&) {}                                  \
        return 0;                                                           \
    }

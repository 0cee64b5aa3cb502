// Start-up shared by the Qt tests that use the real engine: sandbox and rendering as the program
// sets them, and a persistent engine profile in a temporary folder.
#pragma once

#include <QTemporaryDir>

namespace ferulo::test {

// Call before the QApplication exists.
void PrepareEngineProcess();

class EngineProfileScope {
public:
    EngineProfileScope();
    ~EngineProfileScope();
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

}  // namespace ferulo::test

// QTEST_MAIN for tests that need the engine.
#define FERULO_ENGINE_TEST_MAIN(TestObject)          \
    int main(int argc, char** argv) {                \
        ferulo::test::PrepareEngineProcess();        \
        QApplication app(argc, argv);                \
        app.setAttribute(Qt::AA_Use96Dpi, true);     \
        int result = 0;                              \
        {                                            \
            ferulo::test::EngineProfileScope engine; \
            TestObject tc;                           \
            result = QTest::qExec(&tc, argc, argv);  \
        }                                            \
        return result;                               \
    }

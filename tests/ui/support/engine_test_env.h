// Start-up shared by the Qt tests that use the real engine: sandbox and rendering as the program
// sets them, and a persistent engine profile in a temporary folder.
#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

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

namespace ferulo::test {

// The body of main() for tests that need the engine; what a test must set before the engine
// starts (environment, engine flags, a display) comes before the call.
template <class TestObject>
int RunEngineTests(int argc, char** argv) {
    PrepareEngineProcess();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    EngineProfileScope engine;
    TestObject tests;
    return QTest::qExec(&tests, argc, argv);
}

}  // namespace ferulo::test

// QTEST_MAIN for tests that need the engine.
#define FERULO_ENGINE_TEST_MAIN(TestObject)                          \
    int main(int argc, char** argv) {                                \
        return ferulo::test::RunEngineTests<TestObject>(argc, argv); \
    }

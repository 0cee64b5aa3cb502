#include "ui/app/ferulo_app.h"

int main(int argc, char** argv) {
    ferulo::ui::CFeruloApp app;
    return app.run(argc, argv);
}

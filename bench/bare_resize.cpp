// A bare FINAL CUT program for the resize benchmark: one dialog that centres itself on the
// terminal whenever the framework adjusts it (at start and after every resize).
#include <final/final.h>

namespace {

class CentredDialog final : public finalcut::FDialog {
public:
    explicit CentredDialog(finalcut::FWidget* parent) : FDialog{parent} {}

protected:
    void adjustSize() override {
        const auto width = static_cast<int>(getDesktopWidth());
        const auto height = static_cast<int>(getDesktopHeight());
        setPos(finalcut::FPoint{1 + (width - static_cast<int>(getWidth())) / 2,
                                1 + (height - static_cast<int>(getHeight())) / 2},
               false);
        FDialog::adjustSize();
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    finalcut::FStartOptions::getInstance().terminal_data_request = false;
    finalcut::FApplication app{argc, argv};
    CentredDialog dialog{&app};
    dialog.setText("Bare");
    dialog.setSize(finalcut::FSize{40, 10}, false);
    finalcut::FLabel label{"Bare FINAL CUT", &dialog};
    label.setGeometry(finalcut::FPoint{2, 2}, finalcut::FSize{20, 1});
    finalcut::FWidget::setMainWidget(&dialog);
    dialog.show();
    return app.exec();
}

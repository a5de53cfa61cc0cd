/*
 * Builds the window in which one turnpoint is typed, and hands the typed texts to Add_Turnpoint.
 * The constructor opens the boxes with the texts of a default Add_Turnpoint_Boxes and connects the
 * signals. While the operator types, the two hemisphere boxes are checked at each change; the
 * numbers stay plain text here. A click on the button first tests id and description for the file,
 * then Boxes() collects the current texts and Add_Turnpoint receives them together with the refill
 * callback.
 */
#include "adda_tp.h"

#include "core/ui/qt_seams.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace qv {

namespace {

QLineEdit* Box(const char* name, const std::string& text, const char* tip, QWidget* parent) {
    auto* box = new QLineEdit(To_Q(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(QString::fromLatin1(tip));
    return box;
}

QGroupBox* Frame(const char* name, const char* caption, QWidget* parent) {
    auto* frame = new QGroupBox(QString::fromLatin1(caption), parent);
    frame->setObjectName(QString::fromLatin1(name));
    return frame;
}

} // namespace

AddaTP::AddaTP(const Program_State& state, Services& services, std::function<void()> refill,
               QWidget* parent)
    : QWidget(parent), state_(state), services_(services), refill_(std::move(refill)) {
    setObjectName("AddaTP");
    // Qt deletes the window once it has closed, so it must be created with new, and a pointer kept
    // elsewhere dangles after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Add a Turnpoint");
    const Add_Turnpoint_Boxes initial;
    auto* layout = new QVBoxLayout(this);

    auto* frame1 = Frame("Frame1", "ID", this);
    frame1->setToolTip("name it xxxaaa, with xxx an id like N01  and the aaa is the altitude/10");
    txtid_ = Box("txtid", initial.txtid, "6 character ID", frame1);
    (new QVBoxLayout(frame1))->addWidget(txtid_);
    layout->addWidget(frame1);

    auto* frame2 = Frame("Frame2", "Description", this);
    txtdesc_ = Box("txtdesc", initial.txtdesc, "Decription", frame2);
    (new QVBoxLayout(frame2))->addWidget(txtdesc_);
    layout->addWidget(frame2);

    // A coordinate: hemisphere, whole degrees and decimal minutes.
    struct Coordinate_Boxes {
        const char* frame;
        const char* caption;
        // References to the member pointers, so that the loop below can set the members
        // themselves. A plain QLineEdit* would copy the null held at that moment, and the members
        // would stay null.
        QLineEdit*& hemisphere;
        QLineEdit*& degrees;
        QLineEdit*& minutes;
        const char* names[3];
        const std::string* texts[3];
        const char* tips[3];
    };
    // The table holds addresses of strings inside initial, which therefore has to live until the
    // loop is done.
    const Coordinate_Boxes coordinates[] = {
        {"Frame3",
         "Latitude NS",
         txtns1_,
         txtns2_,
         txtns3_,
         {"txtns1", "txtns2", "txtns3"},
         {&initial.txtns1, &initial.txtns2, &initial.txtns3},
         {"N or S", "0 to 90", "use yy.zzz decimal minutes"}},
        {"Frame4",
         "Longitude EW",
         txtew1_,
         txtew2_,
         txtew3_,
         {"txtew1", "txtew2", "txtew3"},
         {&initial.txtew1, &initial.txtew2, &initial.txtew3},
         {"E or W", "0 to 180 degrees", "use yy.zzz decimal minutes"}},
    };
    for (const auto& c : coordinates) {
        auto* frame = Frame(c.frame, c.caption, this);
        auto* grid = new QGridLayout(frame);
        // Points at the three members in the order of names, texts and tips, so index 1 is the
        // degrees box in each array and in grid column 1, above the "Deg" label.
        QLineEdit** boxes[3] = {&c.hemisphere, &c.degrees, &c.minutes};
        for (int i = 0; i < 3; ++i) {
            *boxes[i] = Box(c.names[i], *c.texts[i], c.tips[i], frame);
            grid->addWidget(*boxes[i], 0, i);
        }
        grid->addWidget(new QLabel("Deg", frame), 1, 1);
        layout->addWidget(frame);
    }

    auto* frame5 = Frame("Frame5", "Altitude in meters", this);
    txtalt_ = Box("txtalt", initial.txtalt, "Altitude in meters", frame5);
    (new QVBoxLayout(frame5))->addWidget(txtalt_);
    layout->addWidget(frame5);

    Addit_ = new QPushButton(Message_To_Q(Add_Turnpoint_Caption(state_)), this);
    Addit_->setObjectName("Addit");
    layout->addWidget(Addit_);

    // check returns the text to keep. box and check are captured by value, because the parameters
    // of this lambda are gone when the signal arrives.
    auto hemisphere = [this](QLineEdit* box, std::string (*check)(const std::string&, Services&)) {
        connect(box, &QLineEdit::textChanged, this, [this, box, check](const QString& text) {
            const std::string kept = check(From_Q(text), services_);
            if (To_Q(kept) != text) {
                // Without the blocker setText would send textChanged again and run the check a
                // second time from inside itself.
                const QSignalBlocker block(box);
                box->setText(To_Q(kept));
            }
        });
    };
    hemisphere(txtns1_, &Check_Latitude_Hemisphere);
    hemisphere(txtew1_, &Check_Longitude_Hemisphere);
    connect(Addit_, &QPushButton::clicked, this, [this] {
        // The id and the description go into the turnpoint file.
        if (!Text_For_File(txtid_->text() + txtdesc_->text(), *services_.prompter, "QV")) return;
        Add_Turnpoint(state_, services_, Boxes(), refill_);
    });
}

Add_Turnpoint_Boxes AddaTP::Boxes() const {
    Add_Turnpoint_Boxes b;
    b.txtid = From_Q(txtid_->text());
    b.txtdesc = From_Q(txtdesc_->text());
    b.txtns1 = From_Q(txtns1_->text());
    b.txtns2 = From_Q(txtns2_->text());
    b.txtns3 = From_Q(txtns3_->text());
    b.txtew1 = From_Q(txtew1_->text());
    b.txtew2 = From_Q(txtew2_->text());
    b.txtew3 = From_Q(txtew3_->text());
    b.txtalt = From_Q(txtalt_->text());
    return b;
}

// Reached by a double click on the background; a text box uses the double click itself to select a
// word.
void AddaTP::mouseDoubleClickEvent(QMouseEvent*) {
    close();
}

} // namespace qv

/*
 * Builds the preferences dialog and carries each choice to the service behind it: settings,
 * application state, notifications or the desktop. The theme is stored and applied on the click.
 * The alerts switch is different: turning it on waits for the notification permission, and
 * requesting_ marks that wait. Permission answers come through callbacks, which store the result
 * and then call showAlerts() to draw the switch from the store.
 */
#include "ui/preferences/preferences_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "cleanup/shown_text.h"
#include "platform/notifications.h"
#include "platform/workspace.h"
#include "services/app_state.h"
#include "services/low_space_alerts.h"
#include "services/settings_store.h"
#include "ui/look/symbols.h"
#include "ui/look/ui_texts.h"
#include "ui/preferences/preference_links.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/row_check_box.h"

namespace orvane {
namespace {

// A text button drawn as a link; the colour follows the palette when the appearance changes.
QPushButton* makeLink(std::string_view text, QWidget* parent) {
  auto* link = new QPushButton(shownText(text), parent);
  link->setFlat(true);
  // Push buttons in a dialog are auto-default unless told otherwise, and Return could then open a
  // link.
  link->setAutoDefault(false);
  link->setCursor(Qt::PointingHandCursor);
  link->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); border: none; padding: 2px; text-align: left; }"));
  return link;
}

}  // namespace

PreferencesWindow::PreferencesWindow(PreferencesServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("preferences"));
  setWindowTitle(shownText(texts::preferencesTitle));
  setFixedWidth(490);
  auto* form = new QVBoxLayout(this);
  form->setContentsMargins(24, 24, 24, 24);
  form->setSpacing(12);

  auto* appearanceRow = new QHBoxLayout;
  appearanceRow->addWidget(makeLabel(texts::appearance, style::Font::body, this));
  appearanceRow->addStretch(1);
  auto* segments = new QHBoxLayout;
  segments->setSpacing(0);
  appearance_ = new QButtonGroup(this);
  // The loop index is the button's id and also the AppTheme value (0 system, 1 light, 2 dark), so
  // the theme names, the enum and this count must stay in step.
  for (int i = 0; i < 3; ++i) {
    auto* segment = new QPushButton(shownText(texts::themeNames[i]), this);
    segment->setCheckable(true);
    segment->setAutoDefault(false);
    segments->addWidget(segment);
    appearance_->addButton(segment, i);
  }
  // Checking a button from code does not emit idClicked, so opening the window neither stores nor
  // applies a theme.
  appearance_->button(static_cast<int>(themeFromStored(services_.settings.readString(std::string(kAppearanceKey)))))
      ->setChecked(true);
  connect(appearance_, &QButtonGroup::idClicked, this, &PreferencesWindow::chooseTheme);
  appearanceRow->addLayout(segments);
  form->addLayout(appearanceRow);

  alerts_ = new OutlinedCheckBox(shownText(texts::notifyLowSpace), this);
  // clicked comes from the user and not from setChecked(), so showAlerts() can correct the box
  // without starting another request.
  connect(alerts_, &QCheckBox::clicked, this, &PreferencesWindow::switchAlerts);
  form->addWidget(alerts_);
  QLabel* note = makeLabel(texts::alertsApply, style::Font::caption, this, Tone::secondary);
  note->setWordWrap(true);
  form->addWidget(note);
  notice_ = makeLabel(QString(), style::Font::callout, this);
  notice_->setWordWrap(true);
  form->addWidget(notice_);

  systemStorage_ = new OutlinedCheckBox(shownText(texts::measureSystemStorage), this);
  systemStorage_->setChecked(services_.state.measuresSystemStorage());
  connect(systemStorage_, &QCheckBox::clicked, this, [this](bool on) { services_.state.setMeasureSystemStorage(on); });
  // The setting may also change outside this window; the box then follows the state rather than
  // its own last click.
  connect(&services_.state, &AppState::measuresSystemStorageChanged, this,
          [this] { systemStorage_->setChecked(services_.state.measuresSystemStorage()); });
  form->addWidget(systemStorage_);
  QLabel* systemNote = makeLabel(texts::measureSystemStorageNote, style::Font::caption, this, Tone::secondary);
  systemNote->setWordWrap(true);
  form->addWidget(systemNote);

  // Without a document there is no link, and privacyLink() returns null.
  if (services_.privacyPolicy) {
    privacy_ = makeLink(texts::privacyPolicy, this);
    connect(privacy_, &QPushButton::clicked, this, [this] { services_.workspace.open(*services_.privacyPolicy); });
    form->addWidget(privacy_, 0, Qt::AlignLeft);
  }
  support_ = makeLink(texts::contactSupport, this);
  connect(support_, &QPushButton::clicked, this,
          [this] { services_.workspace.openUrl(supportUrl(services_.supportAddress)); });
  form->addWidget(support_, 0, Qt::AlignLeft);

  auto* store = new QHBoxLayout;
  store->addStretch(1);
  rate_ = makeLink(texts::rateOrvane, this);
  connect(rate_, &QPushButton::clicked, this, [this] { services_.workspace.openUrl(reviewUrl(services_.listing)); });
  store->addWidget(rate_);
  share_ = new QToolButton(this);
  share_->setText(shownText(texts::shareOrvane));
  share_->setIcon(symbols::icon(symbols::Symbol::share));
  share_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // The button has no action of its own; a press opens the menu at once.
  share_->setPopupMode(QToolButton::InstantPopup);
  auto* shareMenu = new QMenu(share_);
  connect(shareMenu->addAction(shownText(texts::copyLink)), &QAction::triggered, this,
          [this] { QGuiApplication::clipboard()->setText(QString::fromStdString(services_.listing)); });
  connect(shareMenu->addAction(shownText(texts::sendByEmail)), &QAction::triggered, this,
          [this] { services_.workspace.openUrl(shareByEmailUrl(services_.listing)); });
  share_->setMenu(shareMenu);
  store->addWidget(share_);
  store->addStretch(1);
  form->addLayout(store);

  // Shows the stored choice first, as the answer to checkPermission() may come only later.
  showAlerts();
  setNotice({});
  // The user may change the permission in the desktop's settings and come back, so it is read
  // again on each return to the program.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) checkPermission();
  });
  checkPermission();
}

void PreferencesWindow::checkPermission() {
  // The window may be gone when the answer comes. The QPointer is then null, and the callback must
  // not touch the window before testing it.
  services_.notifications.authorizationStatus([self = QPointer<PreferencesWindow>(this)](NotificationAuthorization status) {
    if (!self) return;
    if (status == NotificationAuthorization::denied) {
      // A denial is stored as off. Allowing notifications again later clears the notice but does
      // not turn the alerts back on; the user has to tick the switch.
      self->services_.settings.writeBool(std::string(kLowSpaceNotificationsKey), false);
      self->setNotice(texts::allowAlertsNotice);
      self->showAlerts();
    } else if (!self->requesting_) {
      self->setNotice({});
    }
  });
}

void PreferencesWindow::chooseTheme(int theme) {
  const auto chosen = static_cast<AppTheme>(theme);
  // Stored under its name, which themeFromStored() reads back, and not as a number.
  services_.settings.writeString(std::string(kAppearanceKey), std::string(storedName(chosen)));
  if (services_.applyTheme) services_.applyTheme(chosen);
}

void PreferencesWindow::switchAlerts(bool on) {
  const std::string key(kLowSpaceNotificationsKey);
  if (!on) {
    services_.settings.writeBool(key, false);
    setNotice({});
    showAlerts();
    return;
  }
  // Set before the request, since an answer given during the call clears it; set afterwards, it
  // would leave the switch disabled for good.
  requesting_ = true;
  // The click has already ticked the box. This puts it back to the stored value and disables it
  // until the answer comes.
  showAlerts();
  services_.notifications.requestAuthorization([self = QPointer<PreferencesWindow>(this), key](bool granted) {
    if (!self) return;
    // Written before checkLowSpace() gets the same settings, so that check runs with the new
    // choice in place.
    self->services_.settings.writeBool(key, granted);
    self->setNotice(granted ? std::string_view() : texts::allowAlertsNotice);
    if (granted)
      checkLowSpace(self->services_.state.drives(), self->services_.settings, self->services_.notifications,
                    self->services_.clock);
    // Cleared before showAlerts(), which enables the switch again only when no request is open.
    self->requesting_ = false;
    self->showAlerts();
  });
}

void PreferencesWindow::setNotice(std::string_view text) {
  notice_->setText(shownText(text));
  // A hidden label takes no room in the layout, so no gap is left where the notice was.
  notice_->setVisible(!text.empty());
}

void PreferencesWindow::showAlerts() {
  // The switch shows what is stored, so it snaps back when permission is refused.
  alerts_->setChecked(services_.settings.readBool(std::string(kLowSpaceNotificationsKey)) == true);
  alerts_->setEnabled(!requesting_);
}

}  // namespace orvane

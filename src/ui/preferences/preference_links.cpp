/*
 * Builds the addresses behind the links through QUrl, so that special characters in the parts are
 * encoded.
 */
#include "ui/preferences/preference_links.h"

#include <QUrl>
#include <QUrlQuery>

namespace orvane {

std::string reviewUrl(const std::string& listing) {
  QUrl url(QString::fromStdString(listing));
  // Starts from the listing's own query, so "?id=5" becomes "?id=5&action=write-review".
  QUrlQuery query(url);
  query.addQueryItem(QStringLiteral("action"), QStringLiteral("write-review"));
  url.setQuery(query);
  return url.toString(QUrl::FullyEncoded).toStdString();
}

std::string supportUrl(const std::string& address) {
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  url.setPath(QString::fromStdString(address));
  return url.toString(QUrl::FullyEncoded).toStdString();
}

std::string shareByEmailUrl(const std::string& listing) {
  QUrl url(QStringLiteral("mailto:"));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Orvane"));
  // An "&" in the listing is written as "%26"; bare, it would end the body there.
  query.addQueryItem(QStringLiteral("body"), QString::fromStdString(listing));
  url.setQuery(query);
  return url.toString(QUrl::FullyEncoded).toStdString();
}

}  // namespace orvane

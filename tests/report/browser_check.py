#!/usr/bin/python3
"""Opens generated HTML reports in a real headless Chromium and checks them.

Usage: browser_check.py REPORT_DIR HOSTILE_REPORT_DIR [WIDE_REPORT_DIR]

REPORT_DIR is a report of an ordinary project: its pages must load without
console errors (script errors and Content-Security-Policy violations are both
logged as SEVERE), its links must lead to existing files and anchors, and the
table filter and sort must work.

HOSTILE_REPORT_DIR is a report of a project whose names, captions, comments
and paths carry markup and script. None of it may run or turn into elements;
it must show up as plain text instead.

No page of any of them, WIDE_REPORT_DIR's procedures with long names and many
calls among them, may be wider than a window of 1280 or 1920 pixels: a wide
table scrolls in its own box.

Exit status: 0 all checks passed, 1 some check failed, 77 skipped because
Selenium or Chromium is not available.
"""

import os
import shutil
import sys
import tempfile
import time
import unicodedata
from html.parser import HTMLParser
from pathlib import Path
from urllib.parse import unquote, urlsplit

SKIP = 77
CHROMIUM = '/usr/bin/chromium'
CHROMEDRIVER = '/usr/bin/chromedriver'

try:
    from selenium import webdriver
    from selenium.common.exceptions import WebDriverException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
except ImportError as exc:
    print('SKIP: Python Selenium is not available (%s); install python3-selenium' % exc)
    sys.exit(SKIP)

for tool in (CHROMIUM, CHROMEDRIVER):
    if not os.access(tool, os.X_OK):
        print('SKIP: %s is missing; install chromium and chromium-driver' % tool)
        sys.exit(SKIP)


class Checker:
    def __init__(self, driver):
        self.driver = driver
        self.failures = []
        self._ids_cache = {}

    def check(self, ok, what, detail=''):
        line = '%s: %s' % ('PASS' if ok else 'FAIL', what)
        if not ok and detail:
            line += ' -- ' + detail
        print(line, flush=True)
        if not ok:
            self.failures.append(what)
        return ok

    # --- page loading and console ------------------------------------------

    def open(self, path):
        self.driver.get_log('browser')  # drop whatever earlier pages logged
        self.driver.get(Path(path).resolve().as_uri())
        # Let anything asynchronous (error events of failed loads, timers) happen
        # before the page is examined.
        time.sleep(0.2)

    def check_console(self, label):
        severe = [entry.get('message', '') for entry in self.driver.get_log('browser')
                  if entry.get('level') == 'SEVERE']
        self.check(not severe, '%s: no SEVERE console messages' % label,
                   '%d message(s): ' % len(severe) + ' | '.join(m[:300] for m in severe[:3]))

    def check_csp_meta(self, label):
        policies = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('meta[http-equiv]'))"
            ".filter(m => m.httpEquiv.toLowerCase() === 'content-security-policy')"
            ".map(m => m.content);")
        ok = len(policies) == 1 and "default-src 'none'" in policies[0] and "script-src 'sha256-" in policies[0]
        self.check(ok, "%s: one Content-Security-Policy meta with default-src 'none' and a script hash" % label,
                   repr(policies))

    def check_no_inline_handlers(self, label):
        listed = self.driver.execute_script(
            "return document.querySelectorAll('[onerror],[onload],[onclick]').length;")
        names = self.driver.execute_script(
            "const out = [];"
            "for (const el of document.querySelectorAll('*'))"
            "  for (const a of el.attributes)"
            "    if (a.name.toLowerCase().startsWith('on')) out.push(el.localName + '[' + a.name + ']');"
            "return out;")
        self.check(listed == 0 and not names, '%s: no inline on* event-handler attributes' % label,
                   ', '.join(names[:10]))

    def check_enhanced(self, label):
        tables, filters, sortable = self.driver.execute_script(
            "return [document.querySelectorAll('table.list').length,"
            " document.querySelectorAll('input.filter').length,"
            " document.querySelectorAll('table.list thead th.sortable').length];")
        heads = self.driver.execute_script(
            "return document.querySelectorAll('table.list thead th').length;")
        self.check(filters == tables and sortable == heads,
                   '%s: script ran (%d table.list, %d filter inputs, %d/%d sortable headers)'
                   % (label, tables, filters, sortable, heads))

    # --- links --------------------------------------------------------------

    def ids_in_file(self, path):
        key = str(path)
        if key not in self._ids_cache:
            ids = set()

            class IdCollector(HTMLParser):
                def handle_starttag(self, tag, attrs):
                    for name, value in attrs:
                        if name == 'id' and value is not None:
                            ids.add(value)

            collector = IdCollector(convert_charrefs=True)
            collector.feed(Path(path).read_text(encoding='utf-8', errors='replace'))
            collector.close()
            self._ids_cache[key] = ids
        return self._ids_cache[key]

    def check_links(self, label, page_path):
        # The diagrams' links too: Graphviz writes them as xlink:href.
        links = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('a[href], a[*|href]')).map(a => {"
            "  const raw = a.getAttribute('href') || a.getAttributeNS('http://www.w3.org/1999/xlink', 'href');"
            "  return [raw, new URL(raw, document.baseURI).href]; });")
        page_ids = set(self.driver.execute_script(
            "return Array.from(document.querySelectorAll('[id]')).map(e => e.id);"))
        problems = []
        checked = 0
        for raw, resolved in links:
            raw_stripped = raw.strip()
            if raw_stripped.lower().replace('\t', '').replace('\n', '').startswith('javascript:'):
                problems.append('javascript: link %r' % raw)
                continue
            if raw_stripped.startswith('#'):
                fragment = unquote(raw_stripped[1:])
                # "#" and "#top" scroll to the top without needing an element.
                if fragment and fragment.lower() != 'top' and fragment not in page_ids:
                    problems.append('%r: no element with that id on this page' % raw)
                checked += 1
                continue
            parts = urlsplit(resolved)
            if parts.scheme != 'file':
                if parts.scheme in ('', 'javascript', 'data', 'blob'):
                    problems.append('unexpected link %r' % raw)
                continue
            target = Path(unquote(parts.path))
            checked += 1
            if not target.is_file():
                problems.append('%r -> %s does not exist' % (raw, target))
                continue
            if parts.fragment:
                fragment = unquote(parts.fragment)
                if target.resolve() == Path(page_path).resolve():
                    ids = page_ids
                else:
                    ids = self.ids_in_file(target)
                if fragment not in ids:
                    problems.append('%r -> no id %r in %s' % (raw, fragment, target.name))
        self.check(not problems, '%s: %d links lead to existing files and anchors' % (label, checked),
                   '; '.join(problems[:8]))

    def check_diagram(self, label, section, min_links):
        """A diagram stands drawn in the section, its nodes links (their targets: check_links)."""
        shown = self.driver.execute_script(
            "const svg = document.querySelector('#' + arguments[0] + ' figure.diagram svg');"
            "if (!svg) return null;"
            "const r = svg.getBoundingClientRect();"
            "const texts = Array.from(svg.querySelectorAll('text')).map(t => t.textContent.trim()).filter(t => t);"
            "return [r.width, r.height, svg.querySelectorAll('a').length, texts];", section)
        if not self.check(shown is not None, '%s: a diagram in #%s' % (label, section)):
            return
        width, height, links, texts = shown
        self.check(width > 50 and height > 20, '%s: the diagram is drawn (%dx%d)' % (label, width, height))
        self.check(links >= min_links, '%s: the diagram has %d linked nodes (at least %d)' % (label, links, min_links),
                   ', '.join(texts[:10]))

    # --- filter and sort ----------------------------------------------------

    def visible_rows(self, table):
        return self.driver.execute_script(
            "return Array.from(arguments[0].tBodies[0].rows)"
            ".filter(r => r.getClientRects().length > 0).length;", table)

    def check_filter(self, label, table):
        driver = self.driver
        total = driver.execute_script("return arguments[0].tBodies[0].rows.length;", table)
        box = driver.execute_script(
            "let t = arguments[0];"
            "if (t.parentElement.classList.contains('table-wrap')) t = t.parentElement;"
            "let e = t.previousElementSibling;"
            "while (e && !(e.matches('input.filter'))) e = e.previousElementSibling;"
            "return e;", table)
        if not self.check(box is not None, '%s: the table has an input.filter before it' % label):
            return
        cells = driver.execute_script(
            "return Array.from(arguments[0].tBodies[0].rows).map("
            " r => [r.textContent, Array.from(r.cells).map(c => c.textContent.trim())]);", table)

        def fold(text):
            return unicodedata.normalize('NFKC', text).lower()

        # A query from the second row that some other row lacks, so the filter
        # has something to hide. Characters outside the BMP cannot be typed.
        query = None
        for row_index in [1] + [i for i in range(len(cells)) if i != 1]:
            for text in cells[row_index][1]:
                if (text and all(ord(ch) <= 0xFFFF and ch.isprintable() for ch in text)
                        and not all(fold(text) in fold(row_text) for row_text, _ in cells)):
                    query = text
                    break
            if query is not None:
                break
        if not self.check(query is not None, '%s: found a cell text that only some rows contain' % label):
            return

        box.send_keys(query)
        shown = self.visible_rows(table)
        count = driver.execute_script(
            "const e = arguments[0].nextElementSibling;"
            "return e && e.matches('.filter-count') ? e.textContent : null;", box)
        self.check(1 <= shown < total, '%s: filtering by %r shows %d of %d rows' % (label, query, shown, total))
        self.check(count == '%d / %d 行' % (shown, total), '%s: the count reads "%d / %d 行"' % (label, shown, total),
                   'got %r' % count)

        # Typed in another case and width, the same rows must match.
        variant = unicodedata.normalize('NFKC', query).upper()
        if variant != query:
            box.send_keys(Keys.CONTROL, 'a')
            box.send_keys(Keys.BACKSPACE)
            box.send_keys(variant)
            self.check(self.visible_rows(table) == shown,
                       '%s: filtering by %r (case/width variant) shows the same rows' % (label, variant))

        box.send_keys(Keys.CONTROL, 'a')
        box.send_keys(Keys.BACKSPACE)
        value = driver.execute_script("return arguments[0].value;", box)
        shown = self.visible_rows(table)
        self.check(value == '' and shown == total, '%s: clearing the filter shows all %d rows' % (label, total),
                   'value %r, %d visible' % (value, shown))

    def check_sort(self, label, table):
        driver = self.driver
        driver.execute_script(
            "Array.from(arguments[0].tBodies[0].rows).forEach((r, i) => { r.kivraCheckId = i; });", table)
        headers = table.find_elements(By.CSS_SELECTOR, 'thead th')

        def order():
            return driver.execute_script(
                "return Array.from(arguments[0].tBodies[0].rows).map(r => r.kivraCheckId);", table)

        def column(index):
            return driver.execute_script(
                "return Array.from(arguments[0].tBodies[0].rows).map("
                " r => r.cells[arguments[1]] ? r.cells[arguments[1]].textContent.trim() : '');", table, index)

        def sorts():
            return driver.execute_script(
                "return Array.from(arguments[0].tHead.rows[0].cells).map(th => th.getAttribute('aria-sort'));",
                table)

        def in_order(values, descending):
            # The check's own view of order: numbers when the whole column is
            # numeric, Japanese collation otherwise, empty cells at the end.
            return driver.execute_script(
                "const v = arguments[0], desc = arguments[1];"
                "const filled = v.filter(t => t !== '');"
                "if (v.slice(filled.length).some(t => t !== '')) return false;"
                "const num = filled.map(t => Number(t.normalize('NFKC').replace(/,/g, '')));"
                "const numeric = filled.length > 0 && num.every(n => !isNaN(n));"
                "for (let i = 1; i < filled.length; i++) {"
                "  let c = numeric ? num[i - 1] - num[i] : filled[i - 1].localeCompare(filled[i], 'ja');"
                "  if (desc) c = -c;"
                "  if (c > 0) return false;"
                "}"
                "return true;", values, descending)

        chosen = None
        for index, th in enumerate(headers):
            before = order()
            th.click()
            if order() != before:
                chosen = index
                break
        if not self.check(chosen is not None, '%s: clicking a header reorders the rows' % label,
                          'no column click moved any row'):
            return
        th = headers[chosen]
        name = th.text.strip() or str(chosen)
        ascending = column(chosen)
        flags = sorts()
        print('      (sorted by header %r)' % name)
        self.check(in_order(ascending, False), '%s: column %r is in ascending order' % (label, name),
                   repr(ascending))
        self.check(flags[chosen] == 'ascending' and all(f is None for i, f in enumerate(flags) if i != chosen),
                   '%s: aria-sort="ascending" on %r only' % (label, name), repr(flags))

        th.click()
        descending = column(chosen)
        flags = sorts()
        filled_asc = [t for t in ascending if t]
        filled_desc = [t for t in descending if t]
        self.check(filled_desc == filled_asc[::-1], '%s: clicking %r again reverses the order' % (label, name),
                   '%r then %r' % (ascending, descending))
        self.check(in_order(descending, True), '%s: column %r is in descending order' % (label, name))
        self.check(flags[chosen] == 'descending', '%s: aria-sort="descending" on %r' % (label, name), repr(flags))

        # The headers are keyboard controls too.
        th.send_keys(Keys.ENTER)
        self.check(column(chosen) == ascending and sorts()[chosen] == 'ascending',
                   '%s: Enter on the focused header sorts ascending again' % label)

    # --- width ---------------------------------------------------------------

    def check_width(self, root, widths=(1280, 1920)):
        """No page scrolls sideways as a whole: a wide table scrolls in its own box."""
        files = root / 'files'
        pages = [root / 'index.html', root / 'checks.html'] + sorted(files.glob('*.html') if files.is_dir() else [])
        for width in widths:
            self.driver.set_window_size(width, 900)
            wide = []
            for page in pages:
                self.driver.get(page.resolve().as_uri())
                scroll, client = self.driver.execute_script(
                    "return [document.documentElement.scrollWidth, document.documentElement.clientWidth];")
                if scroll > client:
                    wide.append('%s (%d > %d)' % (page.relative_to(root), scroll, client))
            self.check(not wide, '%s at %d pixels: no page wider than the window (%d pages)'
                       % (root.name, width, len(pages)), '; '.join(wide[:5]))
        self.driver.set_window_size(1280, 900)

    # --- page groups --------------------------------------------------------

    def check_report(self, root):
        index = root / 'index.html'
        if not self.check(index.is_file(), 'report: %s exists' % index):
            return
        self.open(index)
        self.check_console('index.html')
        self.check_csp_meta('index.html')
        self.check_enhanced('index.html')
        self.check_links('index.html', index)
        self.check_no_inline_handlers('index.html')
        self.check_diagram('index.html', 'map', 2)

        first_file = self.driver.execute_script(
            "const a = Array.from(document.querySelectorAll('a[href]'))"
            ".find(a => a.getAttribute('href').startsWith('files/'));"
            "return a ? a.getAttribute('href') : null;")

        tables = [t for t in self.driver.find_elements(By.CSS_SELECTOR, 'table.list')
                  if self.driver.execute_script(
                      "return arguments[0].tBodies.length ? arguments[0].tBodies[0].rows.length : 0;", t) >= 3]
        if self.check(bool(tables), 'index.html: has a table.list with at least 3 rows'):
            self.check_filter('index.html', tables[0])
            self.check_sort('index.html', tables[0])
        self.check_console('index.html after filtering and sorting')

        self.check_checks_page(root)

        if not self.check(first_file is not None, 'index.html: links to a page under files/'):
            return
        target = root / unquote(urlsplit(first_file).path)
        label = unquote(first_file)
        if not self.check(target.is_file(), '%s exists' % label):
            return
        self.open(target)
        self.check_console(label)
        self.check_csp_meta(label)
        self.check_enhanced(label)
        self.check_links(label, target)
        self.check_no_inline_handlers(label)

        # A file page with calls has their diagram, drawn under the page's policy.
        drawn = None
        for page in sorted((root / 'files').glob('*.html')):
            self.open(page)
            if self.driver.execute_script("return !!document.querySelector('#calls figure.diagram svg');"):
                drawn = page
                break
        if self.check(drawn is not None, 'report: a file page shows a call diagram'):
            label = 'files/' + drawn.name
            self.check_diagram(label, 'calls', 2)
            self.check_console(label)
            self.check_links(label, drawn)

    def check_checks_page(self, root):
        """checks.html: the findings, linked to their files' pages, filtered and sorted."""
        page = root / 'checks.html'
        if not self.check(page.is_file(), 'report: checks.html exists'):
            return
        self.open(page)
        self.check_console('checks.html')
        self.check_csp_meta('checks.html')
        self.check_enhanced('checks.html')
        self.check_links('checks.html', page)
        self.check_no_inline_handlers('checks.html')
        # A table per rule: the filter and the sort are tried on the longest.
        tables = self.driver.find_elements(By.CSS_SELECTOR, 'table.list')
        sizes = [self.driver.execute_script("return arguments[0].tBodies[0].rows.length;", t) for t in tables]
        longest = tables[sizes.index(max(sizes))] if tables else None
        rows = max(sizes) if sizes else 0
        if self.check(rows >= 3, 'checks.html: lists the findings (%d rows in its longest table)' % rows):
            self.check_filter('checks.html', longest)
            self.check_sort('checks.html', longest)
        self.check_console('checks.html after filtering and sorting')

    def check_hostile(self, root):
        index = root / 'index.html'
        if not self.check(index.is_file(), 'hostile: %s exists' % index):
            return
        files = root / 'files'
        pages = [index, root / 'checks.html'] + sorted(files.rglob('*.html') if files.is_dir() else [])
        self.check(len(pages) > 1, 'hostile: report has pages under files/ (%d pages)' % (len(pages) - 1))
        shown_literally = []
        for page in pages:
            label = 'hostile ' + str(page.relative_to(root))
            self.open(page)
            pwned = self.driver.execute_script("return typeof window.kivraPwned;")
            scripts = self.driver.execute_script("return document.querySelectorAll('script').length;")
            images = self.driver.execute_script("return document.querySelectorAll('img').length;")
            text = self.driver.execute_script("return document.body ? document.body.innerText : '';")
            self.check(pwned == 'undefined', '%s: injected script did not run' % label, 'typeof is %r' % pwned)
            self.check(scripts == 1, '%s: exactly one script element' % label, 'found %d' % scripts)
            self.check(images == 0, '%s: no img elements' % label, 'found %d' % images)
            self.check_no_inline_handlers(label)
            self.check_console(label)
            self.check_csp_meta(label)
            self.check_links(label, page)
            if 'window.kivraPwned' in text:
                shown_literally.append(label)
        self.check(bool(shown_literally), 'hostile: the hostile text is shown literally on some page',
                   'no page shows "window.kivraPwned" in its text')


def make_driver(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for arg in ('--headless=new', '--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage',
                '--no-first-run', '--no-default-browser-check', '--disable-extensions',
                '--window-size=1280,900', '--user-data-dir=' + profile):
        options.add_argument(arg)
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    driver = webdriver.Chrome(service=Service(executable_path=CHROMEDRIVER), options=options)
    driver.set_page_load_timeout(60)
    driver.set_script_timeout(30)
    return driver


def main(argv):
    if len(argv) not in (3, 4):
        print('usage: %s REPORT_DIR HOSTILE_REPORT_DIR [WIDE_REPORT_DIR]' % argv[0], file=sys.stderr)
        return 2
    report, hostile = Path(argv[1]).resolve(), Path(argv[2]).resolve()
    wide = Path(argv[3]).resolve() if len(argv) == 4 else None
    profile = tempfile.mkdtemp(prefix='kivra-browser-check-')
    driver = None
    try:
        try:
            driver = make_driver(profile)
        except WebDriverException as exc:
            print('FAIL: could not start headless Chromium: %s' % str(exc).strip().splitlines()[0])
            return 1
        checker = Checker(driver)
        checker.check_report(report)
        checker.check_hostile(hostile)
        for root in (report, hostile, wide):
            if root is not None:
                checker.check_width(root)
    finally:
        if driver is not None:
            driver.quit()
        shutil.rmtree(profile, ignore_errors=True)
    if checker.failures:
        print('%d check(s) failed:' % len(checker.failures))
        for what in checker.failures:
            print('  ' + what)
        return 1
    print('all browser checks passed')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))

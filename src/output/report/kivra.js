// Adds filtering and sorting to the report's tables. The pages must stay fully
// readable without it, so it only ever adds controls and reorders/hides rows.
// It runs under a strict Content-Security-Policy: no markup strings, no inline
// handlers, no style attributes; everything goes through the DOM and classes.
(function () {
  'use strict';

  var collator = (typeof Intl !== 'undefined' && Intl.Collator) ? new Intl.Collator('ja') : null;

  function compareText(a, b) {
    return collator ? collator.compare(a, b) : a.localeCompare(b, 'ja');
  }

  // Half-width katakana, full-width Latin letters and case all fold together,
  // so a user typing either form finds the same rows.
  function fold(text) {
    var s = String(text);
    if (typeof s.normalize === 'function') {
      s = s.normalize('NFKC');
    }
    return s.toLowerCase();
  }

  var NUMBER_RE = /^[-+]?(\d+(\.\d*)?|\.\d+)([eE][-+]?\d+)?$/;

  function parseNumber(text) {
    var s = fold(text).replace(/,/g, '').trim();
    if (!NUMBER_RE.test(s)) {
      return null;
    }
    var n = Number(s);
    return isFinite(n) ? n : null;
  }

  function cellText(row, index) {
    var cell = row.cells[index];
    return cell ? cell.textContent.trim() : '';
  }

  function bodyRows(tbody) {
    return Array.prototype.slice.call(tbody.rows);
  }

  function setupFilter(table, tbody) {
    var doc = table.ownerDocument;
    var input = doc.createElement('input');
    input.type = 'search';
    input.className = 'filter';
    input.placeholder = '絞り込み';
    input.setAttribute('aria-label', '表の絞り込み');
    input.autocomplete = 'off';

    var count = doc.createElement('span');
    count.className = 'filter-count';
    count.setAttribute('aria-live', 'polite');

    // Above the table's own scrolling box, so that they stay in place when it scrolls sideways.
    var box = table.parentNode.classList.contains('table-wrap') ? table.parentNode : table;
    box.parentNode.insertBefore(input, box);
    box.parentNode.insertBefore(count, box);

    // Row text never changes, only row order, so the folded text is cached.
    var folded = typeof WeakMap === 'function' ? new WeakMap() : null;
    function rowKey(row) {
      if (!folded) {
        return fold(row.textContent);
      }
      var key = folded.get(row);
      if (key === undefined) {
        key = fold(row.textContent);
        folded.set(row, key);
      }
      return key;
    }

    function apply() {
      var query = fold(input.value).trim();
      var rows = bodyRows(tbody);
      var shown = 0;
      for (var i = 0; i < rows.length; i++) {
        var visible = query === '' || rowKey(rows[i]).indexOf(query) !== -1;
        rows[i].hidden = !visible;
        rows[i].classList.toggle('filtered-out', !visible);
        if (visible) {
          shown++;
        }
      }
      count.textContent = shown + ' / ' + rows.length + ' 行';
    }

    input.addEventListener('input', apply);
    // Clearing with the search field's own "x" fires 'search' in some engines.
    input.addEventListener('search', apply);
    apply();
  }

  function setupSort(table, headRow, tbody) {
    var headers = Array.prototype.slice.call(headRow.cells);
    var active = -1;
    var ascending = true;

    function sortBy(index) {
      if (index === active) {
        ascending = !ascending;
      } else {
        active = index;
        ascending = true;
      }

      var rows = bodyRows(tbody);
      var texts = rows.map(function (row) { return cellText(row, index); });
      var numbers = texts.map(function (t) { return t === '' ? null : parseNumber(t); });
      var numeric = texts.some(function (t) { return t !== ''; }) &&
        texts.every(function (t, i) { return t === '' || numbers[i] !== null; });

      var items = rows.map(function (row, i) {
        return { row: row, text: texts[i], number: numbers[i], order: i };
      });
      var direction = ascending ? 1 : -1;
      items.sort(function (a, b) {
        var aEmpty = a.text === '';
        var bEmpty = b.text === '';
        // Empty cells carry no information; keep them at the bottom either way.
        if (aEmpty !== bEmpty) {
          return aEmpty ? 1 : -1;
        }
        var c = 0;
        if (!aEmpty) {
          c = numeric ? (a.number - b.number) : compareText(a.text, b.text);
          c = c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        // Ties keep their current order, so sorts can be chained by column.
        return c !== 0 ? c * direction : a.order - b.order;
      });

      var fragment = table.ownerDocument.createDocumentFragment();
      items.forEach(function (item) { fragment.appendChild(item.row); });
      tbody.appendChild(fragment);

      headers.forEach(function (th, i) {
        if (i === index) {
          th.setAttribute('aria-sort', ascending ? 'ascending' : 'descending');
        } else {
          th.removeAttribute('aria-sort');
        }
      });
    }

    headers.forEach(function (th, index) {
      th.classList.add('sortable');
      th.tabIndex = 0;
      th.addEventListener('click', function (event) {
        // A link inside a header should still navigate rather than sort.
        if (event.target && event.target.closest && event.target.closest('a')) {
          return;
        }
        sortBy(index);
      });
      th.addEventListener('keydown', function (event) {
        var key = event.key;
        if (key === 'Enter' || key === ' ' || key === 'Spacebar') {
          event.preventDefault();
          sortBy(index);
        }
      });
    });
  }

  function enhance(table) {
    var tbody = table.tBodies && table.tBodies[0];
    var thead = table.tHead;
    if (!tbody || !thead || !thead.rows.length || !table.parentNode || !table.parentNode.parentNode) {
      return;
    }
    setupFilter(table, tbody);
    setupSort(table, thead.rows[0], tbody);
  }

  function init() {
    var tables = document.querySelectorAll('table.list');
    for (var i = 0; i < tables.length; i++) {
      enhance(tables[i]);
    }
  }

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', init);
  } else {
    init();
  }
}());

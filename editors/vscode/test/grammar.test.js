// The grammar read by the engine VS Code itself uses (vscode-textmate with oniguruma): each line
// of the table gives its tokens the scopes expected, and every fixture of the project is read
// without a fault, its comment lines whole as comments.
const fs = require('fs');
const path = require('path');
const assert = require('assert');
const oniguruma = require('vscode-oniguruma');
const textmate = require('vscode-textmate');

const here = __dirname;
const wasm = fs.readFileSync(path.join(path.dirname(require.resolve('vscode-oniguruma')), 'onig.wasm')).buffer;

async function grammar() {
  await oniguruma.loadWASM(wasm);
  const registry = new textmate.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
      createOnigString: (s) => new oniguruma.OnigString(s),
    }),
    loadGrammar: async () =>
      textmate.parseRawGrammar(fs.readFileSync(path.join(here, '..', 'syntaxes', 'vb6.tmLanguage.json'), 'utf8'),
                               'vb6.tmLanguage.json'),
  });
  return registry.loadGrammar('source.vb6');
}

// The scopes of the token that holds the text `piece` of `line`.
function scopesOf(g, line, piece, nth = 0) {
  const { tokens } = g.tokenizeLine(line, textmate.INITIAL);
  let at = -1;
  for (let i = 0; i <= nth; i++) at = line.indexOf(piece, at + 1);
  assert(at >= 0, `${piece} not in ${line}`);
  const token = tokens.find((t) => t.startIndex <= at && at < t.endIndex);
  return token.scopes.join(' ');
}

const cases = [
  ['    x = "a ""b"" c" \' note', '"a', 'string.quoted.double.vb6'],
  ['    x = "a ""b"" c" \' note', '""b', 'constant.character.escape.quote.vb6'],
  ['    x = "a ""b"" c" \' note', 'note', 'comment.line.apostrophe.vb6'],
  ['    x = "it\'s" \' it', 'it\'s', 'string.quoted.double.vb6'],
  ['Rem old code', 'old', 'comment.line.rem.vb6'],
  ['    a = 1: Rem set', 'set', 'comment.line.rem.vb6'],
  ['    Remove x', 'Remove', '!comment.line.rem.vb6'],
  ['    d = #1/2/2000#', '#1/2/2000#', 'constant.other.date.vb6'],
  ['    t = #12:30 PM#', '#12:30', 'constant.other.date.vb6'],
  ['#If DEBUG Then', 'If', 'keyword.control.directive.vb6'],
  ['  #Const TRACE = 1', 'Const', 'keyword.control.directive.vb6'],
  ['Dim s$, n%', 's', 'variable.other.vb6'],
  ['Dim s$, n%', '$', 'storage.type.suffix.vb6'],
  ['Dim s$, n%', '%', 'storage.type.suffix.vb6'],
  ['    x = 1 + _', '_', 'punctuation.separator.continuation.line.vb6'],
  ['    my_name = 1', '_', '!punctuation.separator.continuation.line.vb6'],
  ['    a = b & c', '&', '!constant.numeric.octal.vb6'],
  ['Private Sub Form_Load()', 'Private', 'storage.modifier.vb6'],
  ['Private Sub Form_Load()', 'Sub', 'storage.type.procedure.vb6'],
  ['Public Property Get Item() As Long', 'Property Get', 'storage.type.procedure.vb6'],
  ['    If a Then', 'If', 'keyword.control.vb6'],
  ['    End If', 'End If', 'keyword.control.vb6'],
  ['    h = &HFF&', '&HFF&', 'constant.numeric.hex.vb6'],
  ['    n = 1.5E3', '1.5E3', 'constant.numeric.decimal.vb6'],
  ['    Set o = Nothing', 'Nothing', 'constant.language.vb6'],
  ['Dim v As Variant', 'Variant', 'support.type.primitive.vb6'],
  ['    [My Name] = 1', '[My Name]', 'variable.other.bracketed.vb6'],
  ['    担当者 = "山田" \' 名前', '名前', 'comment.line.apostrophe.vb6'],
];

function fixtures(dir, out = []) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) fixtures(full, out);
    else if (/\.(bas|cls|frm|ctl|dob|pag|dsr)$/i.test(entry.name)) out.push(full);
  }
  return out;
}

(async () => {
  const g = await grammar();
  let failed = 0;
  for (const [line, piece, scope] of cases) {
    const got = scopesOf(g, line, piece);
    // "!scope": the token must not have it.
    const absent = scope.startsWith('!');
    if (got.split(' ').includes(absent ? scope.slice(1) : scope) === absent) {
      console.error(`${JSON.stringify(line)}: ${piece} is ${got}, ${absent ? 'with' : 'not'} ${scope.replace('!', '')}`);
      failed++;
    }
  }
  const root = process.argv[2];
  let lines = 0;
  if (root) {
    const decoder = new TextDecoder('shift_jis');
    for (const file of fixtures(root)) {
      let state = textmate.INITIAL;
      for (const line of decoder.decode(fs.readFileSync(file)).split(/\r\n|\n|\r/)) {
        const r = g.tokenizeLine(line, state);
        state = r.ruleStack;
        lines++;
        if (/^\s*'/.test(line)) {
          const first = r.tokens.find((t) => t.endIndex > line.search(/'/));
          if (!first.scopes.join(' ').includes('comment.line')) {
            console.error(`${file}: ${JSON.stringify(line)} is no comment`);
            failed++;
          }
        }
      }
    }
  }
  if (failed > 0) {
    console.error(`${failed} of the grammar's expectations failed`);
    process.exit(1);
  }
  console.log(`grammar: ${cases.length} cases and ${lines} lines of the fixtures read as expected`);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});

// Starts kivradoc's language server for the workspace's VB files. The files are code page 932
// (or the code page set), never UTF-8: the extension sets the editor's encoding for them.
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

let client;

function activate(context) {
  const config = vscode.workspace.getConfiguration('kivra');
  const codepage = config.get('codepage', '932');
  const server = { command: config.get('path', 'kivradoc'), args: ['lsp', '--codepage', codepage] };
  client = new LanguageClient('kivra', 'Kivra', { run: server, debug: server }, {
    documentSelector: [{ scheme: 'file', language: 'vb6' }],
    initializationOptions: { codepage: codepage === 'auto' ? 'auto' : Number(codepage), config: config.get('config', '') },
    synchronize: {
      fileEvents: vscode.workspace.createFileSystemWatcher('**/*.{bas,cls,frm,ctl,dob,pag,dsr,vbp,vbg}'),
    },
  });
  context.subscriptions.push(client);
  return client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };

;; Emacs with eglot: ovls for Orvane files (*.ov). The root is the
;; file's project (its version-control root), else the file's own folder.
(define-derived-mode orvane-mode prog-mode "Orvane"
  "Major mode for Orvane scripts.")
(add-to-list 'auto-mode-alist '("\\.ov\\'" . orvane-mode))
(with-eval-after-load 'eglot
  (add-to-list 'eglot-server-programs '(orvane-mode "ovls")))
(add-hook 'orvane-mode-hook #'eglot-ensure)
